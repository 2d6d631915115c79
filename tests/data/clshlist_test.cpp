/*
 * Checks a linked list of fixed-size records in which a node is found by its number or by its
 * position. A new node takes the lowest free number and the chain stays in number order, so a
 * deletion leaves a gap that the next addition fills. A list can own its nodes or be a view on a
 * chain held elsewhere, and HeadChanged tells a derived class when the first node becomes another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/clshlist.h"

namespace {
struct rec {
    int32_t a;
    char b[6];
};

std::vector<int> numbers(const ClsHList& l)
{
    std::vector<int> v;
    // GetNo takes a position and gives -1 past the end, which stops the walk.
    for (int i = 0; l.GetNo(i) != -1; ++i) v.push_back(l.GetNo(i));
    return v;
}

// A view that remembers the head it is told about, as the land-transport list does.
class HeadKeeper : public ClsHList {
public:
    ClsHListNode* kept = nullptr;
    int calls = 0;
    void HeadChanged() override
    {
        kept = GetHead();
        ++calls;
    }
};
}  // namespace

TEST(ClsHList, NumbersFillTheSmallestGap)
{
    ClsHList l(sizeof(rec));
    rec r{7, "x"};
    EXPECT_EQ(l.AddData(&r), 0);
    EXPECT_EQ(l.AddData(&r), 1);
    EXPECT_EQ(l.AddData(&r), 2);
    EXPECT_EQ(l.DeleteData(1, 1), 1);
    EXPECT_EQ(numbers(l), (std::vector<int>{0, 2}));
    EXPECT_EQ(l.AddData(&r), 1);
    EXPECT_EQ(numbers(l), (std::vector<int>{0, 1, 2}));

    EXPECT_EQ(l.DeleteData(0, 1), 1);
    // Number 0 is free again, so the new node has to go in front of 1 and 2 and become the head.
    EXPECT_EQ(l.AddData(&r), 0);
    EXPECT_EQ(l.GetHead()->no, 0);
    EXPECT_EQ(numbers(l), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(l.GetNo(3), -1);
}

TEST(ClsHList, LookupByNumberOrPosition)
{
    ClsHList l(sizeof(rec));
    for (int i = 0; i < 3; ++i) {
        rec r{i * 10, ""};
        l.AddData(&r);
    }
    l.DeleteData(0, 1);  // numbers 1, 2 at positions 0, 1
    rec out{};
    EXPECT_EQ(l.GetData(0, 0, &out), 1);
    EXPECT_EQ(out.a, 10);
    // The middle argument picks the key: 0 reads by position, 1 by number. Number 2 is therefore
    // found although it stands at position 1.
    EXPECT_EQ(l.GetData(2, 1, &out), 1);
    EXPECT_EQ(out.a, 20);
    EXPECT_EQ(l.GetData(5, 1, &out), 0);
    EXPECT_EQ(l.GetData(0, 1, &out), 0);
    EXPECT_EQ(l.GetData(1, 1, nullptr), 0);

    rec w{99, "w"};
    EXPECT_EQ(l.SetData(1, 1, &w), 1);
    EXPECT_EQ(l.GetData(0, 0, &out), 1);
    EXPECT_EQ(out.a, 99);
    EXPECT_EQ(l.SetData(9, 1, &w), 0);
    EXPECT_EQ(l.SetData(1, 1, nullptr), 0);
    EXPECT_EQ(l.DeleteData(7, 0), 0);
}

TEST(ClsHList, ViewReportsHeadChangesAndLeavesTheChainOnDestroy)
{
    ClsHList owner(sizeof(rec));
    rec r{1, ""};
    owner.AddData(&r);
    owner.AddData(&r);
    {
        HeadKeeper view;
        view.InitView(owner.GetHead(), sizeof(rec));
        EXPECT_EQ(numbers(view), (std::vector<int>{0, 1}));
    }
    // The chain is intact after the view is gone.
    EXPECT_EQ(numbers(owner), (std::vector<int>{0, 1}));

    HeadKeeper view;
    view.InitView(nullptr, sizeof(rec));
    view.AddData(&r);
    EXPECT_EQ(view.calls, 1);
    EXPECT_EQ(view.kept, view.GetHead());
    view.AddData(&r);
    EXPECT_EQ(view.calls, 1);  // appended, head unchanged
    // Removing node 0 makes node 1 the head, and Clear then leaves no head at all; each counts as
    // one more change.
    view.DeleteData(0, 1);
    EXPECT_EQ(view.calls, 2);
    EXPECT_EQ(view.kept->no, 1);
    view.Clear();
    EXPECT_EQ(view.calls, 3);
    EXPECT_EQ(view.kept, nullptr);
}
