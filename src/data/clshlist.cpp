/*
 * Keeps a doubly linked list of numbered nodes, each with its own copy of a fixed-size record.
 * Adding gives the lowest free number and keeps the nodes in ascending order, while deleting
 * leaves the other numbers alone. A view works on a chain whose head is also held elsewhere, so it
 * calls HeadChanged whenever the head moves and leaves the nodes in place when it is destroyed.
 */
#include "data/clshlist.h"

#include <cstdlib>
#include <cstring>

#include "platform/debug_output.h"

ClsHList::~ClsHList()
{
    if (!view_) Clear();
    head_ = nullptr;
}

void ClsHList::InitView(ClsHListNode* head, uint32_t item_size)
{
    view_ = 1;
    head_ = head;
    size_ = item_size;
}

int ClsHList::AddData(const void* record)
{
    auto* node = static_cast<ClsHListNode*>(std::calloc(1, sizeof(ClsHListNode)));
    // At least one byte is requested, since malloc(0) may return null and would look like a
    // failure.
    void* copy = std::malloc(size_ ? size_ : 1);
    if (!node || !copy) {
        std::free(node);
        std::free(copy);
        return -1;
    }
    if (record) std::memcpy(copy, record, size_);
    else std::memset(copy, 0, size_);
    node->data = copy;

    if (!head_) {
        node->no = 0;
        head_ = node;
        if (view_) HeadChanged();
        return 0;
    }
    // i is the number each node should have if none were missing. With 0,1,3 the third node fails
    // the test, so the new one gets 2 and goes before it; without a gap it goes to the end.
    int i = 0;
    for (ClsHListNode* n = head_;; n = n->next, ++i) {
        if (n->no != i) {
            // A gap before n.
            if (n == head_) {
                node->no = 0;
                node->next = head_;
                head_->prev = node;
                head_ = node;
                if (view_) HeadChanged();
            } else {
                node->no = n->prev->no + 1;
                node->prev = n->prev;
                node->next = n;
                n->prev->next = node;
                n->prev = node;
            }
            return node->no;
        }
        if (!n->next) {
            node->no = n->no + 1;
            node->prev = n;
            n->next = node;
            return node->no;
        }
    }
}

// With by_no 1 the key is a node's number, otherwise its position from the head. After a deletion
// the two differ: in 0,2 the node numbered 2 is at position 1.
ClsHListNode* ClsHList::find(int key, int by_no) const
{
    int pos = 0;
    for (ClsHListNode* n = head_; n; n = n->next, ++pos) {
        if (by_no == 1 ? n->no == key : pos == key) return n;
    }
    return nullptr;
}

// Links are mended before the node is freed, and a view reports its new head, which is null when
// the last node goes.
void ClsHList::remove(ClsHListNode* n)
{
    if (n == head_) {
        head_ = n->next;
        if (head_) head_->prev = nullptr;
        if (view_) HeadChanged();
    } else {
        n->prev->next = n->next;
        if (n->next) n->next->prev = n->prev;
    }
    std::free(n->data);
    std::free(n);
}

int ClsHList::DeleteData(int key, int by_no)
{
    ClsHListNode* n = find(key, by_no);
    if (!n) return 0;
    remove(n);
    return 1;
}

int ClsHList::GetNo(int position) const
{
    ClsHListNode* n = find(position, 0);
    return n ? n->no : -1;
}

// A missing node leaves record untouched, whereas a node without data fills it with zeros; both
// return 0.
int ClsHList::GetData(int key, int by_no, void* record) const
{
    if (!record) return 0;
    ClsHListNode* n = find(key, by_no);
    if (!n) return 0;
    if (!n->data) {
        OutputDebugStringA("Error:no lpData Address \n");
        std::memset(record, 0, size_);
        return 0;
    }
    std::memcpy(record, n->data, size_);
    return 1;
}

// Overwrites the stored copy and allocates one if the node has none. It never adds a node.
int ClsHList::SetData(int key, int by_no, const void* record)
{
    if (!record) return 0;
    ClsHListNode* n = find(key, by_no);
    if (!n) return 0;
    if (!n->data) {
        n->data = std::malloc(size_ ? size_ : 1);
        if (!n->data) return 0;
    }
    std::memcpy(n->data, record, size_);
    return 1;
}

void ClsHList::Clear()
{
    ClsHListNode* n = head_;
    while (n) {
        // Read before the node is freed, as n->next is gone afterwards.
        ClsHListNode* next = n->next;
        std::free(n->data);
        std::free(n);
        n = next;
    }
    head_ = nullptr;
    if (view_) HeadChanged();
}
