/*
 * Checks that Set makes a material the device's current one, and that vertex and index buffers can
 * be filled, copied and read back. The tests run on a recording device: rd_ keeps the state and
 * calls that reached it, and a failure entered in rd_->failures makes the named call go wrong.
 */
#include <cstring>

#include "engine/cbuffers.h"
#include "engine/cmaterial.h"
#include "res_fixture.h"

using ResRec = RecEngine;

TEST_F(ResRec, MaterialSetRecordsTheCurrentOne)
{
    CMaterial* m = CreateMaterial(dev_);
    ASSERT_NE(m, nullptr);
    ColorF c;
    m->GetDiffuse(&c);
    EXPECT_TRUE(c.Equals(ColorF{0, 0, 0, 1}));
    EXPECT_EQ(m->Power(), 1.0f);
    m->SetDiffuse(ColorF{0.5f, 0.25f, 1, 1});
    m->SetPower(8);
    EXPECT_EQ(m->Set(), 0);
    EXPECT_EQ(dev_->GetCurrentMaterial(), m);
    EXPECT_EQ(rd_->material.Diffuse.g, 0.25f);
    EXPECT_EQ(rd_->material.Power, 8.0f);
    CMaterial* copy = CreateMaterial(dev_);
    copy->CopyFrom(m);
    copy->GetDiffuse(&c);
    EXPECT_EQ(c.r, 0.5f);
    LogCapture log("material_log.txt");
    // m is still current here, so the null below comes from the failed Set, which clears the
    // current material instead of leaving the old one.
    rd_->failures.fail("SetMaterial", D3DERR_INVALIDCALL);
    EXPECT_EQ(copy->Set(), -1);
    EXPECT_EQ(dev_->GetCurrentMaterial(), nullptr);
    EXPECT_NE(log.Text().find("]マテリアルのセットに失敗\n"), std::string::npos);
    m->Release();
    copy->Release();
}

TEST_F(ResRec, BuffersLockAndCopy)
{
    CVertices* v = CreateVerticesBuffer(dev_, 4, 60, 0x125C, D3DPOOL_MANAGED, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetCount(), 4u);
    EXPECT_EQ(v->GetStride(), 60u);
    void* p = nullptr;
    ASSERT_EQ(v->Lock(&p, 0), 0);
    for (int i = 0; i < 240; ++i) static_cast<uint8_t*>(p)[i] = uint8_t(i);
    ASSERT_EQ(v->Unlock(), 0);
    // The copy constructor leaves the count at 0, so AddRef has to come before the copy is used
    // and released.
    auto* dup = new CVertices(*v);
    EXPECT_EQ(dup->RefCount(), 0);
    dup->AddRef();
    ASSERT_EQ(dup->Lock(&p, 0), 0);
    EXPECT_EQ(static_cast<uint8_t*>(p)[239], 239);
    dup->Unlock();
    EXPECT_NE(dup->GetBuffer(), v->GetBuffer());

    CIndices* ix = CreateIndicesBuffer(dev_, 12, D3DPOOL_MANAGED, 0);
    ASSERT_EQ(ix->Lock(&p, 0), 0);
    BuildGridIndices(static_cast<uint16_t*>(p), 1, 2);
    ix->Unlock();
    auto* idup = new CIndices(*ix);
    idup->AddRef();
    ASSERT_EQ(idup->Lock(&p, 0), 0);
    // One row of two cells has 2 * 3 = 6 vertices, so the last of its 12 indices is vertex 5.
    EXPECT_EQ(static_cast<uint16_t*>(p)[11], 5);
    idup->Unlock();
    // 12 indices of 2 bytes make 24. Two such calls mean that the copy made a buffer of its own.
    EXPECT_EQ(rd_->calls_starting("CreateIndexBuffer(24,0,101,1)").size(), 2u);

    LogCapture log("buffer_log.txt");
    rd_->failures.fail("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(CreateVerticesBuffer(dev_, 4, 60, 0x125C, 0, 0x208), nullptr);
    EXPECT_NE(log.Text().find("!!頂点バッファ生成に失敗\n"), std::string::npos);
    EXPECT_EQ(CreateIndicesBuffer(nullptr, 4, 0, 0), nullptr);
    for (CBase* b : std::initializer_list<CBase*>{v, dup, ix, idup}) b->Release();
}
