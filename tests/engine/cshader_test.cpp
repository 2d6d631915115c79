/*
 * Checks that effect files with a vertex part and an optional pixel part are assembled, shared and
 * used for drawing. Creation returns an object even when the file is missing or does not assemble;
 * its vertex handle is then -1, and Set selects the plain vertex format. The GL tests draw between
 * Set and Unset and look at pixels, with shader constants loaded beforehand where the shader reads
 * them. The recording test looks at sharing and at the vertex declaration.
 */
#include "engine/cshader.h"

#include <cstring>

#include "engine/vertex_formats.h"
#include "platform/d3d8_res.h"
#include "res_fixture.h"

namespace {
// The bodies do not matter: the hooks are told apart by address, which is part of what makes two
// shaders the same.
void hook_a(void*) {}
void hook_b(void*) {}

const char* kEff =
    "; position straight to clip space, colour from the pixel part's constant\n"
    "vs.1.1\n"
    "m4x4 oPos, v0, c0\n"
    "mov oD0, v4\n"
    "ps.1.1\n"
    "mov r0, c2\n";

// Left half of the screen in clip space.
void left_half(MeshVertex* v, uint32_t colour)
{
    // In the order of a triangle fan. x runs from -1 to 0, so the right half keeps the background.
    const float xy[4][2] = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        // Clears weights, indices and texture coordinates as well, so a test sets just what it
        // needs.
        v[i] = MeshVertex{};
        v[i].x = xy[i][0];
        v[i].y = xy[i][1];
        v[i].z = 0.5f;
        v[i].color = colour;
    }
}
}  // namespace

using ShaderGl = GlEngine;

TEST_F(ShaderGl, VertexAndPixelPartsAssembledAndDrawn)
{
    TempFile f("shader_a.eff", std::string(kEff));
    CVShader* s = CreateVShaderMesh(dev_, "shader_a.eff", &hook_a);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->GetVertexShaderHandle(), -1);
    EXPECT_NE(s->GetPixelShaderHandle(), -1);
    EXPECT_EQ(s->GetConstantHook(), &hook_a);
    const float ident[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    // m4x4 reads four registers, here c0 to c3.
    d3d_->SetVertexShaderConstant(0, ident, 4);
    d3d_->SetPixelShaderConstant(2, green, 1);
    Begin();
    s->Set();
    MeshVertex v[4];
    // Red, so that green on the screen must come from c2.
    left_half(v, 0xFFFF0000u);
    ASSERT_EQ(dev_->DrawPrimitiveUP(v, sizeof(MeshVertex), D3DPT_TRIANGLEFAN, 2), 0);
    s->Unset();
    auto px = End();
    EXPECT_EQ(At(px, kW / 4, kH / 2), 0x00FF00u);  // the pixel part's colour, not the vertex's
    EXPECT_EQ(At(px, kW / 2 - 1, 5), 0x00FF00u);    // the half is covered to its edge
    EXPECT_EQ(At(px, kW / 2 + 1, kH / 2), 0u);
    // Starts at 1, so that the 0 below must have been written by the query: no pixel shader is
    // left after Unset.
    uint32_t h = 1;
    d3d_->GetPixelShader(&h);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(s->Release(), 0);
}

TEST_F(ShaderGl, VertexPartWithoutPixelPart)
{
    // without "ps" the last byte is left out: the file ends in a byte that is not assembly
    TempFile f("shader_b.eff", std::string("vs.1.1\nmov oPos, v0\nmov oD0, v4\n#"));
    CVShader* s = CreateVShaderMesh(dev_, "shader_b.eff", nullptr);
    ASSERT_NE(s->GetVertexShaderHandle(), -1);
    EXPECT_EQ(s->GetPixelShaderHandle(), -1);
    Begin();
    s->Set();
    MeshVertex v[4];
    left_half(v, 0xFFFF0000u);
    dev_->DrawPrimitiveUP(v, sizeof(MeshVertex), D3DPT_TRIANGLEFAN, 2);
    s->Unset();
    auto px = End();
    // With no pixel part the vertex colour reaches the screen.
    EXPECT_EQ(At(px, kW / 4, kH / 2), 0xFF0000u);
    s->Release();
}

TEST_F(ShaderGl, ErrorsLeaveThePlainFormat)
{
    LogCapture log("shader_log.txt");
    CVShader* missing = CreateVShaderMesh(dev_, "no_such.eff", nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetVertexShaderHandle(), -1);
    std::string text = log.Text();
    EXPECT_NE(text.find("].eff File not found (0x"), std::string::npos) << text;
    EXPECT_NE(text.find("!!["), std::string::npos);
    EXPECT_NE(text.find(")[no_such.eff]\n"), std::string::npos);

    // The space at the end is the byte that is left out when there is no ps part; without it the
    // register name would be cut short.
    TempFile f("shader_bad.eff", std::string("vs.1.1\nfrobnicate r0\n "));
    CVShader* bad = CreateVShaderTL(dev_, "shader_bad.eff", nullptr);
    EXPECT_EQ(bad->GetVertexShaderHandle(), -1);
    EXPECT_NE(log.Text().find("].eff(vs) Syntax error (0x"), std::string::npos);
    // With no handle to use, Set falls back to the format that belongs to the TL factory.
    bad->Set();
    uint32_t fvf = 0;
    d3d_->GetVertexShader(&fvf);
    EXPECT_EQ(fvf, kFvfTL);
    missing->Release();
    bad->Release();
}

using ShaderRec = RecEngine;

TEST_F(ShaderRec, SharingByFormatPathAndHook)
{
    TempFile f("share.eff", std::string(kEff));
    CVShader* a = CreateVShaderMesh(dev_, "share.eff", &hook_a);
    CVShader* b = CreateVShaderMesh(dev_, "SHARE.EFF", &hook_a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    CVShader* c = CreateVShaderMesh(dev_, "share.eff", &hook_b);
    EXPECT_NE(c, a);
    CVShader* d = CreateVShaderMesh(dev_, nullptr, &hook_a);  // no path: any path matches
    EXPECT_EQ(d, a);
    CVShader* e = CreateVShaderTL(dev_, "share.eff", &hook_a);  // another format
    EXPECT_NE(e, a);
    EXPECT_EQ(CreateVShaderMesh(nullptr, "share.eff", &hook_a), nullptr);
    // the mesh declaration: registers 0..6, the matrix indices read as a colour
    ASSERT_FALSE(rd_->vertex_shaders.empty());
    const auto& decl = rd_->vertex_shaders[0].second;
    // One token precedes the registers, so register 2 is at index 3, and seven registers bring the
    // size to 8.
    ASSERT_EQ(decl.size(), 8u);
    EXPECT_EQ(decl[3], d3dvsd_reg(2, D3DVSDT_D3DCOLOR));
    // a, b and d are one object with three references, so one Release per variable gives them all
    // back and empties the registry.
    for (CVShader* s : {a, b, c, d, e}) s->Release();
    EXPECT_EQ(g_shader_registry.head, nullptr);
}

TEST_F(ShaderGl, RelativeConstantAddressingSelectsTheMatrix)
{
    // blend weight x = 4 picks the matrix at c8..c11; c4..c7 stay zero
    TempFile f("shader_rel.eff", std::string("vs.1.1\nmov a0.x, v1.x\nm4x4 oPos, v0, c[a0.x + 4]\nmov oD0, v4\n "));
    CVShader* s = CreateVShaderMesh(dev_, "shader_rel.eff", nullptr);
    ASSERT_NE(s->GetVertexShaderHandle(), -1);
    const float zero[16] = {}, ident[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Zeros in c4 to c7 would collapse the quad to nothing, so a visible half proves that the
    // address was added.
    d3d_->SetVertexShaderConstant(4, zero, 4);
    d3d_->SetVertexShaderConstant(8, ident, 4);
    Begin();
    s->Set();
    MeshVertex v[4];
    left_half(v, 0xFF0000FFu);
    // 4.6 tells flooring from rounding: 4 + 4 starts at c8, while 5 + 4 would start at c9.
    for (auto& m : v) m.weight[0] = 4.6f;  // the address floors
    dev_->DrawPrimitiveUP(v, sizeof(MeshVertex), D3DPT_TRIANGLEFAN, 2);
    s->Unset();
    auto px = End();
    EXPECT_EQ(At(px, kW / 4, kH / 2), 0x0000FFu);
    s->Release();
}

TEST_F(ShaderGl, FixedFunctionIndexedVertexBlending)
{
    // two bones: matrix 0 moves right by 0.5 clip units, matrix 3 leaves the vertex in place
    D3DMATRIX m0{}, m3{};
    for (int i = 0; i < 4; ++i) m0.m[i][i] = m3.m[i][i] = 1;
    // D3D multiplies row vectors, so the fourth row holds the translation. Clip space is 2 wide,
    // which makes 0.5 a quarter of the screen.
    m0.m[3][0] = 0.5f;
    d3d_->SetTransform(d3d_ts_world(0), &m0);
    d3d_->SetTransform(d3d_ts_world(3), &m3);
    d3d_->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
    // Three weights are read from the vertex, and the fourth is 1 minus their sum.
    d3d_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_3WEIGHTS);
    Begin();
    d3d_->SetVertexShader(kFvfMesh);
    MeshVertex v[4];
    left_half(v, 0xFFFFFFFFu);
    for (auto& m : v) {
        m.weight[0] = 1.0f;  // all on the first index
        m.index[0] = 0;
        m.index[3] = 3;
    }
    dev_->DrawPrimitiveUP(v, sizeof(MeshVertex), D3DPT_TRIANGLEFAN, 2);
    auto px = End();
    // moved right by a quarter of the screen
    EXPECT_EQ(At(px, kW / 8, kH / 2), 0u);
    // The quad now spans -0.5 to 0.5 in clip space: kW / 8 lies at -0.75, outside it, and 5 / 8 of
    // kW at 0.25, inside.
    EXPECT_EQ(At(px, kW / 2 + kW / 8, kH / 2), 0xFFFFFFu);
    // weights 0: the remainder goes to the fourth index, which leaves the vertices in place
    for (auto& m : v) m.weight[0] = 0.0f;
    Begin();
    dev_->DrawPrimitiveUP(v, sizeof(MeshVertex), D3DPT_TRIANGLEFAN, 2);
    px = End();
    EXPECT_EQ(At(px, kW / 8, kH / 2), 0xFFFFFFu);
    EXPECT_EQ(At(px, kW / 2 + kW / 8, kH / 2), 0u);
    // Render states last until they are set again.
    d3d_->SetRenderState(D3DRS_VERTEXBLEND, 0);
    d3d_->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
}
