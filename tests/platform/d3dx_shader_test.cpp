/*
 * Assembles short shader listings into token streams, translates those into ARB program text and
 * searches that text for the expected declarations and instructions. A listing that does not
 * assemble must give an error naming its line.
 */
#include "platform/d3dx_shader.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace dxshader;

namespace {
// The EXPECTs record a failure without leaving the helper, so the caller still gets a program and
// its own checks run as well.
ArbProgram build(const char* src)
{
    std::vector<uint32_t> tokens;
    std::string err;
    EXPECT_TRUE(Assemble(src, strlen(src), &tokens, &err)) << err;
    ArbProgram p;
    EXPECT_TRUE(Translate(tokens.data(), tokens.size(), &p, &err)) << err;
    return p;
}
}  // namespace

TEST(DxShader, VertexProgramBindsRegistersAndFixesPosition)
{
    ArbProgram p = build("vs.1.1\n; transform\nm4x4 oPos, v0, c0\nmov oD0, v4\nmov oT0.xy, v5\n");
    EXPECT_TRUE(p.vertex);
    EXPECT_EQ(p.major, 1);
    EXPECT_EQ(p.minor, 1);
    EXPECT_NE(p.text.find("!!ARBvp1.0"), std::string::npos);
    EXPECT_NE(p.text.find("ATTRIB v4 = vertex.attrib[4];"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("ATTRIB v5 = vertex.attrib[5];"), std::string::npos);
    // m4x4 names only c0 but reads four rows, c0 to c3, so the last row must be bound too.
    EXPECT_NE(p.text.find("c3 = program.env[3]"), std::string::npos);
    EXPECT_EQ(p.text.find("program.local"), std::string::npos);
    EXPECT_NE(p.text.find("MOV result.position, kvp;"), std::string::npos);
    EXPECT_NE(p.text.find("program.env[96]"), std::string::npos);
}

TEST(DxShader, RelativeAddressingFloorsIntoArl)
{
    ArbProgram p = build("vs.1.1\nmov a0.x, v2.x\nm4x4 r0, v0, c[a0.x + 10]\nm4x4 oPos, r0, c0\nmov oD0, v4\n");
    EXPECT_NE(p.text.find("ARL a0.x, v2.x;"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("[a0.x + 10]"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("ATTRIB v2 = vertex.attrib[2];"), std::string::npos);
    // ARL takes the floor itself, so no separate FLR is wanted.
    EXPECT_EQ(p.text.find("FLR"), std::string::npos);
}

TEST(DxShader, PixelProgram)
{
    // c1 is defined in the listing and c2 is not, so c2 has to come from program.env[2].
    ArbProgram p = build("ps.1.1\ndef c1, 1.0, 0.5, 0.0, 1.0\ntex t0\nmul r0, t0, v0\nmul r0, r0, c2\n");
    EXPECT_FALSE(p.vertex);
    EXPECT_NE(p.text.find("!!ARBfp1.0"), std::string::npos);
    EXPECT_NE(p.text.find("texture[0], 2D"), std::string::npos);
    EXPECT_NE(p.text.find("program.env[2]"), std::string::npos);
}

TEST(DxShader, SyntaxErrorsReported)
{
    std::vector<uint32_t> tokens;
    std::string err;
    const char* bad = "vs.1.1\nfrob r0, r1\n";
    EXPECT_FALSE(Assemble(bad, strlen(bad), &tokens, &err));
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
}
