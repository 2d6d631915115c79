/*
 * Creates, shares and binds shader objects whose text file holds a vertex shader, optionally
 * followed by a pixel shader. The format-specific creators hand their vertex format and stream
 * declaration to CreateVShader, which returns a matching object from the registry or builds, loads
 * and registers a new one. A failed load is not reported to the caller: the object then stands for
 * its plain vertex format, which Set binds instead. Set goes before drawing and Unset after it.
 */
#include "engine/cshader.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/vertex_formats.h"
#include "platform/d3d8_res.h"
#include "platform/d3dx8_res.h"

Registry g_shader_registry;

// Registers 1 to 3 are skipped so that the colour and first texture coordinates arrive in v4 and
// v5, the same registers as in kDeclMesh.
const uint32_t kDeclTL[] = {
    d3dvsd_stream(0),
    d3dvsd_reg(0, D3DVSDT_FLOAT4),
    d3dvsd_reg(4, D3DVSDT_D3DCOLOR),
    d3dvsd_reg(5, D3DVSDT_FLOAT2),
    D3DVSD_END,
};

const uint32_t kDeclMesh[] = {
    d3dvsd_stream(0),
    d3dvsd_reg(0, D3DVSDT_FLOAT3),
    d3dvsd_reg(1, D3DVSDT_FLOAT3),
    d3dvsd_reg(2, D3DVSDT_D3DCOLOR),  // the four matrix indices
    d3dvsd_reg(3, D3DVSDT_FLOAT3),
    d3dvsd_reg(4, D3DVSDT_D3DCOLOR),
    d3dvsd_reg(5, D3DVSDT_FLOAT2),
    d3dvsd_reg(6, D3DVSDT_FLOAT2),
    D3DVSD_END,
};

namespace {
// A null on either side matches, so a search without a path is decided by vertex format and hook
// alone.
bool same_path(const char* a, const char* b) { return !a || !b || strcasecmp(a, b) == 0; }
}  // namespace

CVShader::~CVShader()
{
    IDirect3DDevice8* d = GetDevice() ? GetDevice()->GetDevice() : nullptr;
    if (d && ps_ != -1) d->DeletePixelShader(uint32_t(ps_));
    if (d && vs_ != -1) d->DeleteVertexShader(uint32_t(vs_));
    delete[] path_;
    LogPrintf("---- Release VertexShader (0x%08x)\n", LogAddr(this));
}

int CVShader::Set()
{
    IDirect3DDevice8* d = GetDevice()->GetDevice();
    // In Direct3D 8 SetVertexShader takes either a shader handle or a vertex format code, so the
    // format serves as the fallback when no shader was made.
    d->SetVertexShader(vs_ != -1 ? uint32_t(vs_) : fvf_);
    // Without a pixel shader the device keeps its current one, so the previous shader's Unset must
    // already have run.
    if (ps_ != -1) d->SetPixelShader(uint32_t(ps_));
    return 0;
}

int CVShader::Unset()
{
    IDirect3DDevice8* d = GetDevice()->GetDevice();
    d->SetVertexShader(0);
    d->SetPixelShader(0);
    return 0;
}

// Reports problems through the log and the handles: a handle still at -1 on return means that
// stage is not available. The path must be set before the call.
void CVShader::Load(const uint32_t* declaration)
{
    C3D* dev = GetDevice();
    IDirect3DDevice8* d = dev->GetDevice();
    D3DCAPS8 caps{};
    dev->GetCaps(&caps);
    // A device below vertex shader 1.1 gets the shader created for software processing; from 1.1
    // up the usage is 0.
    uint32_t usage = caps.VertexShaderVersion < d3d_vs_version(1, 1) ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    FILE* f = fopen(path_, "rb");
    if (!f) {
        LogPrintf("!![0x%08x].eff File not found (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        return;
    }
    if (fseek(f, 0, SEEK_END) != 0) {
        LogPrintf("![0x%08x].eff Load error (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        fclose(f);
        return;
    }
    long size = ftell(f);
    if (size < 0) {
        LogPrintf("![0x%08x].eff ftell error (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        fclose(f);
        return;
    }
    rewind(f);
    std::vector<char> text(size_t(size) + 1, 0);
    size_t got = fread(text.data(), 1, size_t(size), f);
    fclose(f);
    (void)got;

    // The pixel part starts at the first "ps"; without one the vertex part is all but the last byte.
    long ps_at = -1;
    // The first lowercase "ps" splits the text wherever it stands, even inside a word or comment
    // of the vertex part. For "vs.1.1", a newline and "ps.1.1", size is 13 and ps_at is 7, so the
    // vertex part has 7 bytes and the pixel part 6.
    for (long i = 0; i + 1 < size; ++i)
        if (text[size_t(i)] == 'p' && text[size_t(i) + 1] == 's') {
            ps_at = i;
            break;
        }
    long vs_len = ps_at >= 0 ? ps_at : (size > 0 ? size - 1 : 0);

    ID3DXBuffer* code = nullptr;
    if (D3DXAssembleShader(text.data(), uint32_t(vs_len), 0, nullptr, &code, nullptr) != D3D_OK || !code) {
        LogPrintf("![0x%08x].eff(vs) Syntax error (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        return;
    }
    uint32_t handle = 0;
    HRESULT hr = d->CreateVertexShader(declaration, static_cast<const uint32_t*>(code->GetBufferPointer()), &handle, usage);
    code->Release();
    if (hr != D3D_OK) {
        LogPrintf("![0x%08x].eff(vs) Syntax error (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        vs_ = -1;
        return;
    }
    vs_ = int32_t(handle);
    // A file without a pixel part, or a device below pixel shader 1.1, ends here with the vertex
    // shader alone.
    if (ps_at < 0 || caps.PixelShaderVersion < d3d_ps_version(1, 1)) return;
    ID3DXBuffer* pcode = nullptr;
    if (D3DXAssembleShader(text.data() + ps_at, uint32_t(size - ps_at), 0, nullptr, &pcode, nullptr) != D3D_OK || !pcode) {
        LogPrintf("![0x%08x].eff(ps) Syntax error (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        return;
    }
    uint32_t ph = 0;
    hr = d->CreatePixelShader(static_cast<const uint32_t*>(pcode->GetBufferPointer()), &ph);
    pcode->Release();
    if (hr != D3D_OK) {
        LogPrintf("![0x%08x].eff(ps) Syntax error (0x%08x)[%s]\n", LogAddr(this), LogAddr(dev), path_);
        // back to the plain vertex format, without the vertex shader made for this pair
        d->DeleteVertexShader(uint32_t(vs_));
        vs_ = -1;
        return;
    }
    ps_ = int32_t(ph);
}

CVShader* FindShader(uint32_t fvf, const char* path, ShaderConstantHook hook)
{
    for (CBase* b = g_shader_registry.head; b; b = b->Next()) {
        auto* s = static_cast<CVShader*>(b);
        if (s->GetVertexFormat() == fvf && same_path(s->GetPath(), path) && s->GetConstantHook() == hook) return s;
    }
    return nullptr;
}

// The declaration takes no part in the search, so calls that agree on format, path and hook share
// one object and its first declaration. Either way the caller gets one reference of its own.
CVShader* CreateVShader(C3D* device, uint32_t fvf, const char* path, const uint32_t* declaration, ShaderConstantHook hook)
{
    if (!device) return nullptr;
    if (CVShader* s = FindShader(fvf, path, hook)) {
        s->AddRef();
        return s;
    }
    auto* s = new CVShader;
    if (path) {
        s->path_ = new char[strlen(path) + 1];
        strcpy(s->path_, path);
    }
    s->fvf_ = fvf;
    s->SetDevice(device);
    s->hook_ = hook;
    if (device->GetShaderLevel() > 10 && path) s->Load(declaration);
    s->AddRef();
    // Registration happens whether or not Load succeeded, so later equal requests share the
    // fallback object instead of reading the file again.
    RegistryAdd<g_shader_registry>(s);
    LogPrintf("---- Create VertexShader (0x%08x) [0x%08x]\n", LogAddr(s), LogAddr(device));
    return s;
}

namespace {
CVShader* create_with(C3D* device, uint32_t fvf, const char* path, const uint32_t* decl, ShaderConstantHook hook)
{
    if (!path) return CreateVShader(device, fvf, nullptr, decl, hook);
    // Paths are cut to 255 characters, and the cut form is used for the registry search as well as
    // for opening the file.
    char buf[256];
    snprintf(buf, sizeof buf, "%s", path);
    return CreateVShader(device, fvf, buf, decl, hook);
}
}  // namespace

CVShader* CreateVShaderTL(C3D* device, const char* path, ShaderConstantHook hook)
{
    return create_with(device, kFvfTL, path, kDeclTL, hook);
}

CVShader* CreateVShaderMesh(C3D* device, const char* path, ShaderConstantHook hook)
{
    return create_with(device, kFvfMesh, path, kDeclMesh, hook);
}
