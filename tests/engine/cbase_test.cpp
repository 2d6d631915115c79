/*
 * Checks that a registry's head and tail follow its objects as their reference counts fall to
 * zero, whether the oldest, the newest or a middle one goes. Both tests share g_reg, so each must
 * release all it made.
 */
#include "engine/cbase.h"

#include <gtest/gtest.h>

namespace {
Registry g_reg;
int g_destroyed = 0;

struct Obj : CBase {
    ~Obj() override { ++g_destroyed; }
};

// After this one AddRef a single Release returns 0 and destroys the object.
Obj* make()
{
    auto* o = new Obj;
    o->AddRef();
    RegistryAdd<g_reg>(o);
    return o;
}
}  // namespace

TEST(CBase, RegistryEndsFollowReleases)
{
    g_destroyed = 0;
    Obj* a = make();
    Obj* b = make();
    Obj* c = make();
    EXPECT_EQ(g_reg.head, a);
    EXPECT_EQ(g_reg.tail, c);

    EXPECT_EQ(b->Release(), 0);  // middle: splice only
    EXPECT_EQ(a->Next(), c);
    EXPECT_EQ(c->Prev(), a);
    EXPECT_EQ(c->Release(), 0);  // newest: tail moves back
    EXPECT_EQ(g_reg.tail, a);
    a->AddRef();
    EXPECT_EQ(a->Release(), 1);
    EXPECT_EQ(a->Release(), 0);  // only member: both null
    EXPECT_EQ(g_reg.head, nullptr);
    EXPECT_EQ(g_reg.tail, nullptr);
    EXPECT_EQ(g_destroyed, 3);
}

TEST(CBase, ReleasingOldestMovesHead)
{
    Obj* a = make();
    Obj* b = make();
    a->Release();
    EXPECT_EQ(g_reg.head, b);
    EXPECT_EQ(g_reg.tail, b);
    b->Release();
    EXPECT_EQ(g_reg.head, nullptr);
}
