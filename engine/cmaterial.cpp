/*
 * Keeps material colours in engine form and converts them to a Direct3D record each time the
 * material is set.
 */
#include "engine/cmaterial.h"

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "engine/vertex_formats.h"
#include "platform/d3d8.h"


CMaterial::~CMaterial() { LogPrintf("---- Release Material (0x%08x)\n", LogAddr(this)); }

// Copies only the colours and power; the device stays as it was until Set is called. A null source
// changes nothing.
void CMaterial::CopyFrom(const CMaterial* m)
{
    if (!m) return;
    diffuse_ = m->diffuse_;
    ambient_ = m->ambient_;
    specular_ = m->specular_;
    emissive_ = m->emissive_;
    power_ = m->power_;
}

int CMaterial::Set()
{
    C3D* dev = GetDevice();
    // Checks at compile time that the record is exactly four colours and one float: 4 × 16 + 4 =
    // 68 bytes.
    static_assert(sizeof(D3DMATERIAL8) == 4 * sizeof(ColorF) + sizeof(float));
    D3DMATERIAL8 m;
    m.Diffuse = D3DCOLORVALUE{diffuse_.r, diffuse_.g, diffuse_.b, diffuse_.a};
    m.Ambient = D3DCOLORVALUE{ambient_.r, ambient_.g, ambient_.b, ambient_.a};
    m.Specular = D3DCOLORVALUE{specular_.r, specular_.g, specular_.b, specular_.a};
    m.Emissive = D3DCOLORVALUE{emissive_.r, emissive_.g, emissive_.b, emissive_.a};
    m.Power = power_;
    if (!dev || !dev->GetDevice() || dev->GetDevice()->SetMaterial(&m) != D3D_OK) {
        LogPrintf("[0x%08x]マテリアルのセットに失敗\n", LogAddr(this));
        // After a failure no material counts as current, so the device object does not go on
        // naming an earlier one.
        if (dev) dev->SetCurrentMaterial(nullptr);
        return -1;
    }
    dev->SetCurrentMaterial(this);
    return 0;
}

CMaterial* CreateMaterial(C3D* device)
{
    if (!device && IsGuiApp()) return nullptr;
    auto* m = new CMaterial;
    m->SetDevice(device);
    m->AddRef();
    LogPrintf("---- Create Material (0x%08x) [0x%08x]\n", LogAddr(m), LogAddr(device));
    return m;
}
