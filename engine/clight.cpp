/*
 * Switches a light on or off at a device index and mirrors the choice in the device's light table.
 */
#include "engine/clight.h"

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"

CLight::CLight()
{
    light_.Falloff = 1.0f;
    light_.Attenuation1 = 1.0f;
}

CLight::~CLight() { LogPrintf("---- Release Light (0x%08x)\n", LogAddr(this)); }

void CLight::Enable(uint32_t index)
{
    C3D* d = GetDevice();
    if (!d || !d->GetDevice())
        return;
    d->GetDevice()->LightEnable(index, 1);
    // The whole record is sent each time, so calling Enable again is how changed values are
    // applied.
    d->GetDevice()->SetLight(index, &light_);
    // Indices beyond the table still reach Direct3D but are not recorded.
    if (index < uint32_t(C3D::kLightSlots) && d->GetLightTable())
        d->GetLightTable()[index] = this;
}

void CLight::Disable(uint32_t index)
{
    C3D* d = GetDevice();
    if (!d || !d->GetDevice())
        return;
    d->GetDevice()->LightEnable(index, 0);
    // The slot is emptied whichever light it holds.
    if (index < uint32_t(C3D::kLightSlots) && d->GetLightTable())
        d->GetLightTable()[index] = nullptr;
}

CLight* CreateLight(C3D* device)
{
    if (!device && IsGuiApp())
        return nullptr;
    CLight* light = new CLight();
    // Lights start as directional, so the direction matters and the position has no effect on the
    // lighting.
    light->light_.Type = D3DLIGHT_DIRECTIONAL;
    light->SetDevice(device);
    light->AddRef();
    LogPrintf("---- Create Light (0x%08x) [0x%08x]\n", LogAddr(light), LogAddr(device));
    return light;
}
