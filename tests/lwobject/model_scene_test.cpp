/*
 * Builds small scene descriptions in memory, writes them to temporary files and checks what
 * LoadScnModel makes of them: item matrices, parent links, the item walk and the refusal of
 * damaged files. The fixture keeps the paths and the loaded scenes until TearDown. A transform
 * check runs from item() through load() to GetItemMatrix, and at() then sends a known point
 * through the matrix. The last test needs no scene and covers the list cursor and the reference
 * counts of its nodes.
 */
#include <cstring>
#include <fstream>
#include <vector>

#include "lwobject/lws_scene.h"
#include "lwobject/omo_format.h"
#include "model_device_fixture.h"
#include "tools/omo/omo_writer.h"

namespace {

class Scene : public ModelDevice {
protected:
    void TearDown() override
    {
        // Scenes are loaded on c3d, so they are released before the base teardown runs.
        for (CLws* s : scenes) s->Release();
        for (const std::string& f : files) std::remove(f.c_str());
        ModelDevice::TearDown();
    }
    // The path is recorded even when loading fails, so the file is still removed. A loaded scene
    // belongs to the fixture and a test must not release it. The number in the name is
    // files.size(), so a second load in one test gets a file of its own.
    CLws* load(const ScnDesc& d)
    {
        std::string path = temp("scene") + std::to_string(files.size()) + ".scn";
        EXPECT_TRUE(ScnWriteFile(path.c_str(), d));
        files.push_back(path);
        CLws* s = LoadScnModel(c3d, path.c_str(), 0);
        if (s) scenes.push_back(s);
        return s;
    }
    static ScnItemDesc item(const char* name, const char* parent = "")
    {
        ScnItemDesc it;
        it.name = name;
        it.parent = parent;
        return it;
    }
    static Vector3 at(const Matrix& m, Vector3 p)
    {
        Vector3 q;
        p.TransformCoord(&q, m);
        return q;
    }
    std::vector<CLws*> scenes;
    std::vector<std::string> files;
};

TEST_F(Scene, ChannelCountsChooseTheTransforms)
{
    ScnDesc d;
    ScnItemDesc two = item("two");
    Matrix::Translation(&two.rest, 3, 0, 0);
    two.channels = {OmoLinearChannel(5, 0, 5, 1), OmoLinearChannel(5, 0, 5, 1)};
    ScnItemDesc nine = item("nine");
    // Each channel runs from a value and its time to a second value and its time. Here they hold
    // position (1, 2, 3), no rotation and scale 2, so the point (1, 0, 0) ends at (2 * 1 + 1, 2,
    // 3) = (3, 2, 3).
    nine.channels = {OmoLinearChannel(1, 0, 1, 1), OmoLinearChannel(2, 0, 2, 1), OmoLinearChannel(3, 0, 3, 1),
                     OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1),
                     OmoLinearChannel(2, 0, 2, 1), OmoLinearChannel(2, 0, 2, 1), OmoLinearChannel(2, 0, 2, 1)};
    ScnItemDesc turn = item("turn");
    turn.channels = nine.channels;
    turn.channels[3] = OmoLinearChannel(0, 0, 1.5707964f, 1);  // heading over the second
    // With scale back at 1, the point (0, 0, 1) turns to (1, 0, 0) at time 1 and lands on (2, 2,
    // 3); scale 2 would give x = 3.
    for (int k : {6, 7, 8}) turn.channels[size_t(k)] = OmoLinearChannel(1, 0, 1, 1);
    d.objects = {two, nine, turn};
    CLws* s = load(d);
    ASSERT_NE(s, nullptr);
    Matrix m;
    Vector3 p = at(*s->GetItemMatrix(&m, 0.5f, 0, nullptr), Vector3{0, 0, 0});
    EXPECT_FLOAT_EQ(p.x, -3.0f);  // the default translation, not the two channels
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    p = at(*s->GetItemMatrix(&m, 0.5f, 1, nullptr), Vector3{1, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    p = at(*s->GetItemMatrix(&m, 1.0f, 2, nullptr), Vector3{0, 0, 1});
    EXPECT_NEAR(p.x, 1.0f + 1.0f, 1e-5f);  // heading a quarter turns +z to +x
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    int32_t finished = -1;
    s->GetItemMatrix(&m, 5.0f, 2, &finished);
    EXPECT_EQ(finished, 9);  // every channel ran past its last key
}

TEST_F(Scene, ParentsIteratorAndEmptyScenes)
{
    ScnDesc d;
    ScnItemDesc child = item("child", "dad");
    child.channels = {OmoLinearChannel(1, 0, 1, 1), OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1)};
    ScnItemDesc dad_obj = item("dad");
    dad_obj.channels = {OmoLinearChannel(10, 0, 10, 1), OmoLinearChannel(0, 0, 0, 1), OmoLinearChannel(0, 0, 0, 1)};
    ScnItemDesc dad_extra = item("dad");
    dad_extra.channels = {OmoLinearChannel(100, 0, 100, 1), OmoLinearChannel(0, 0, 0, 1),
                          OmoLinearChannel(0, 0, 0, 1)};
    d.objects = {child, dad_obj, item("third")};
    d.extras = {dad_extra};
    CLws* s = load(d);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetObjectItem(0)->parent, s->GetExtraItem(0));  // the later pass wins
    Matrix m;
    // The child's 1 plus the extra's 100; the object of the same name would have given 11.
    EXPECT_FLOAT_EQ(at(*s->GetItemMatrix(&m, 0, 0, nullptr), Vector3{0, 0, 0}).x, 101.0f);

    // n = 2 selects the third item; the walk then goes on after it.
    s->GetItemMatrix(&m, 0, 2, nullptr);
    EXPECT_EQ(s->NextItem(0, nullptr, nullptr), -1);
    s->GetItemMatrix(&m, 0, 1, nullptr);
    EXPECT_EQ(s->NextItem(0, nullptr, nullptr), 0);
    EXPECT_EQ(s->NextItem(0, nullptr, nullptr), -1);
    s->ResetItem();
    int walked = 0;
    while (s->NextItem(0, nullptr, nullptr) != -1) ++walked;
    // Three and not four: the walk covers the objects and leaves the extra out.
    EXPECT_EQ(walked, 3);

    CLws* empty = load(ScnDesc{});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->NextItem(0, nullptr, nullptr), -1);
    EXPECT_TRUE(empty->GetItemMatrix(&m, 0, 0, nullptr)->IsIdentity());
}

TEST_F(Scene, ParentLoopEnds)
{
    ScnDesc d;
    // Each item names the other as its parent, so following parents until none is left would never
    // return.
    d.objects = {item("a", "b"), item("b", "a")};
    CLws* s = load(d);
    ASSERT_NE(s, nullptr);
    Matrix m;
    EXPECT_TRUE(s->GetItemMatrix(&m, 0, 0, nullptr)->IsIdentity());
}

TEST_F(Scene, TruncatedOrOversizedScenesAreRefused)
{
    ScnDesc d;
    ScnItemDesc it = item("x");
    it.channels = {OmoLinearChannel(0, 0, 1, 1)};
    it.nested = {item("bone")};
    d.objects = {it};
    const std::string path = temp("trunc") + ".scn";
    files.push_back(path);
    ASSERT_TRUE(ScnWriteFile(path.c_str(), d));
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (size_t cut : {size_t(10), size_t(44 + 100), b.size() - 1}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the shortened file before it is loaded.
        std::ofstream(path, std::ios::binary).write(b.data(), std::streamsize(cut));
        log.clear();
        EXPECT_EQ(LoadScnModel(c3d, path.c_str(), 0), nullptr) << cut;
        EXPECT_TRUE(log.has("!CreateScnModel")) << cut;
    }
    std::vector<char> big = b;
    const int32_t huge = 0x7fffffff;
    // The file keeps its full length; only the four bytes at offset 16 differ from the good copy.
    std::memcpy(big.data() + 16, &huge, 4);
    std::ofstream(path, std::ios::binary).write(big.data(), std::streamsize(big.size()));
    EXPECT_EQ(LoadScnModel(c3d, path.c_str(), 0), nullptr);
    std::vector<char> keys = b;
    std::memcpy(keys.data() + 44 + 172 + 8, &huge, 4);  // key count of the first channel
    std::ofstream(path, std::ios::binary).write(keys.data(), std::streamsize(keys.size()));
    EXPECT_EQ(LoadScnModel(c3d, path.c_str(), 0), nullptr);
    log.clear();
    EXPECT_EQ(LoadScnModel(c3d, "no_such.scn", 0), nullptr);
    EXPECT_TRUE(log.has("!!シーンファイル読み込みに失敗 (no_such.scn)\n"));
}

TEST(ListNodes, AppendRewindAndChainRelease)
{
    static int destroyed;
    struct Node : CList {
        ~Node() override { ++destroyed; }
    };
    destroyed = 0;
    CList* cursor = nullptr;
    Node* a = new Node;
    Node* b = new Node;
    Node* c = new Node;
    ListAppend(&cursor, a);
    EXPECT_EQ(a->first, a);
    ListAppend(&cursor, b);
    ListAppend(&cursor, c);
    EXPECT_EQ(cursor, c);
    EXPECT_EQ(c->first, a);
    ListRewind(&cursor);
    EXPECT_EQ(cursor, a);
    // Appending null adds no node and steps the cursor on to the next one.
    ListAppend(&cursor, nullptr);
    EXPECT_EQ(cursor, b);
    b->AddRef();
    // Release(1) goes down the whole chain: a and c reach zero, while b drops from two references
    // to one.
    EXPECT_EQ(a->Release(1), 0);
    EXPECT_EQ(destroyed, 2);  // b is still held
    EXPECT_EQ(b->Release(0), 0);
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
