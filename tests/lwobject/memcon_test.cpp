/*
 * Tests an allocation tracker that is called through function pointers in its own struct, with the
 * struct passed as first argument. Allocating, resizing and freeing adjust a running byte total,
 * while entries keep their slot after being freed. Releasing the tracker writes MEMCON.LOG when
 * report is set, so that flag must be set before the release.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lwo_fixtures.h"
#include "lwobject/memcon.h"

TEST(Memcon, TracksTotalsAndReallocKeepsContents)
{
    MEMCON* t = MemconCreate();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->alloc(t, 0), nullptr);
    auto* a = static_cast<char*>(t->alloc(t, 16));
    auto* b = static_cast<char*>(t->alloc(t, 8));
    EXPECT_EQ(t->count, 2);
    EXPECT_EQ(t->total, 24);
    EXPECT_EQ(a[15], 0);
    a[0] = 'x';
    a = static_cast<char*>(t->realloc(t, a, 40));
    EXPECT_EQ(a[0], 'x');
    EXPECT_EQ(a[39], 0);
    // The old 16 bytes are taken off and the new 40 added: 24 - 16 + 40 = 48. The grown part is
    // zeroed, as a new block is.
    EXPECT_EQ(t->total, 48);
    // free returns the total that remains, 48 - 8 = 40.
    EXPECT_EQ(t->free(t, b), 40);
    EXPECT_EQ(t->count, 2);  // entries stay used
    EXPECT_EQ(t->free(t, nullptr), 0);
    MemconRelease(&t);
    EXPECT_EQ(t, nullptr);
    MemconRelease(&t);  // ignored
}

TEST(Memcon, ReportSkipsFreedEntries)
{
    // Clears any report left in the working directory, so the text read below comes from this
    // test.
    std::remove("MEMCON.LOG");
    MEMCON* t = MemconCreate();
    void* a = t->alloc(t, 4);
    t->alloc(t, 12);
    t->free(t, a);
    t->report = 1;
    MemconRelease(&t);
    std::string text(reinterpret_cast<const char*>(lwofix::read_file("MEMCON.LOG").b.data()),
                     lwofix::read_file("MEMCON.LOG").size());
    // The first 43 characters are the 40 of the summary, its newline and the start of the next
    // line, so the entry list must follow at once.
    EXPECT_EQ(text.substr(0, 43), "MEMCON: ALLOC COUNT = 2, TOTAL SIZE = 12\nME");
    EXPECT_NE(text.find("MEMCON: FREE MEM(1) SIZE = 12 ADDR = <0x"), std::string::npos);
    EXPECT_EQ(text.find("FREE MEM(0)"), std::string::npos);

    std::remove("MEMCON.LOG");
    t = MemconCreate();
    t->report = 1;
    t->free(t, t->alloc(t, 4));
    MemconRelease(&t);
    lwofix::Bytes only = lwofix::read_file("MEMCON.LOG");
    EXPECT_EQ(std::string(only.b.begin(), only.b.end()), "MEMCON: ALLOC COUNT = 1, TOTAL SIZE = 0\n");
    std::remove("MEMCON.LOG");
}
