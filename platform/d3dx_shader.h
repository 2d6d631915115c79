// Shader assembly: Direct3D 8 vertex (vs.1.1) and pixel (ps.1.x) assembly text into token
// streams, and token streams into ARB vertex and fragment programs for the GL device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dxshader {

// Environment parameters of the vertex programs: constants c0..c95 are env 0..95; the
// device keeps its position fix-up (D3D clip space to GL) in these two.
constexpr int kVsConstants = 96;
constexpr int kEnvPosScale = 96;   // (1, y sign, z scale, z offset per w)
constexpr int kEnvPosOffset = 97;  // (x, y) offset per w: the half-pixel shift
constexpr int kPsConstants = 8;

// Assembles shader text; on failure returns false and the assembler's messages.
bool Assemble(const char* text, size_t len, std::vector<uint32_t>* tokens, std::string* errors);

struct ArbProgram {
    bool vertex = false;
    int major = 0, minor = 0;
    std::string text;  // "!!ARBvp1.0" or "!!ARBfp1.0" program
};

// Translates a token stream. Vertex input register n reads generic attribute n.
bool Translate(const uint32_t* tokens, size_t count, ArbProgram* out, std::string* errors);

}  // namespace dxshader
