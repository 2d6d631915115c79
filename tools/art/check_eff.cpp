// Assembles each mesh shader file as the shader loader splits it (the pixel part from the first
// "ps"): check_eff <file>...; any failure is printed and ends with status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx_shader.h"

int main(int argc, char** argv)
{
    int bad = 0;
    for (int i = 1; i < argc; ++i) {
        FILE* f = std::fopen(argv[i], "rb");
        if (!f) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            ++bad;
            continue;
        }
        std::string text;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
        const size_t ps = text.find("ps");
        const std::string parts[2] = {text.substr(0, ps == std::string::npos ? text.size() : ps),
                                      ps == std::string::npos ? std::string() : text.substr(ps)};
        for (const std::string& part : parts) {
            if (part.empty()) continue;
            std::vector<uint32_t> tokens;
            std::string errors;
            dxshader::ArbProgram prog;
            if (!dxshader::Assemble(part.data(), part.size(), &tokens, &errors) ||
                !dxshader::Translate(tokens.data(), tokens.size(), &prog, &errors)) {
                std::fprintf(stderr, "%s: %s\n", argv[i], errors.c_str());
                ++bad;
            }
        }
    }
    return bad ? 1 : 0;
}
