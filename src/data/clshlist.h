// Doubly linked list of fixed-size records addressed by a stable item number.
#pragma once

#include <cstdint>

struct ClsHListNode {
    int32_t no;             // item number; numbers strictly increase from the head
    void* data;             // the node's own copy of the item
    ClsHListNode* next;
    ClsHListNode* prev;     // null at the head
};

class ClsHList {
public:
    constexpr explicit ClsHList(uint32_t item_size = 0) : size_(item_size) {}
    virtual ~ClsHList();
    ClsHList(const ClsHList&) = delete;
    ClsHList& operator=(const ClsHList&) = delete;

    // Called by a view after any change of its head; the owner of the head stores it.
    virtual void HeadChanged() {}

    // Makes this list a view over a chain owned elsewhere.
    void InitView(ClsHListNode* head, uint32_t item_size);
    // Stores a copy of the record under the smallest free number; returns that number (-1 when out of memory).
    int AddData(const void* record);
    // by_no 1: key is an item number; any other value: key is a 0-based position.
    int DeleteData(int key, int by_no);
    int GetNo(int position) const;
    int GetData(int key, int by_no, void* record) const;
    int SetData(int key, int by_no, const void* record);
    void Clear();

    ClsHListNode* GetHead() const { return head_; }
    uint32_t GetSize() const { return size_; }
    int IsView() const { return view_; }

protected:
    // A view over a chain that starts empty; constant-initialised.
    constexpr ClsHList(uint32_t item_size, int view) : view_(view), size_(item_size) {}

private:
    ClsHListNode* find(int key, int by_no) const;
    void remove(ClsHListNode* n);

    int32_t view_ = 0;
    ClsHListNode* head_ = nullptr;
    uint32_t size_ = 0;
};
