// A vertex format plus, where the device allows, a vertex and a pixel shader from an ".eff" file.
#pragma once

#include <cstdint>

#include "engine/cbase.h"

class CVShader;
// Loads a shader's constants before drawing; the argument is the caller's constant record.
using ShaderConstantHook = void (*)(void* record);

class CVShader : public CBase {
public:
    int Set();
    int Unset();
    int32_t GetVertexShaderHandle() const { return vs_; }
    int32_t GetPixelShaderHandle() const { return ps_; }
    ShaderConstantHook GetConstantHook() const { return hook_; }
    uint32_t GetVertexFormat() const { return fvf_; }
    const char* GetPath() const { return path_; }

protected:
    ~CVShader() override;
    friend CVShader* CreateVShader(C3D*, uint32_t, const char*, const uint32_t*, ShaderConstantHook);

private:
    CVShader() = default;
    void Load(const uint32_t* declaration);
    uint32_t fvf_ = 0;
    char* path_ = nullptr;
    int32_t vs_ = -1;
    int32_t ps_ = -1;
    ShaderConstantHook hook_ = nullptr;
};

// Stream declarations of the two formats.
extern const uint32_t kDeclTL[];
extern const uint32_t kDeclMesh[];

CVShader* CreateVShader(C3D* device, uint32_t fvf, const char* path, const uint32_t* declaration,
                        ShaderConstantHook hook);
CVShader* CreateVShaderTL(C3D* device, const char* path, ShaderConstantHook hook);
CVShader* CreateVShaderMesh(C3D* device, const char* path, ShaderConstantHook hook);
// The shader registry search (oldest first).
CVShader* FindShader(uint32_t fvf, const char* path, ShaderConstantHook hook);
extern Registry g_shader_registry;
