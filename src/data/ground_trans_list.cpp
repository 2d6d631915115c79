/*
 * Keeps the land transports in one linked list whose head, g_head, is shared by every
 * ClsGroundTransList object. Operations that go through the base class first call sync to take up
 * that head, and HeadChanged stores the view's own head back into it. Count and SaveData walk
 * g_head directly. The saved block is an int32 count followed by that many trans records.
 */
#include "data/ground_trans_list.h"

#include <cstdio>
#include <vector>

#include "platform/win.h"

namespace {

// The head that every view shares.
ClsHListNode* g_head = nullptr;
constexpr UINT MB_ICONWARNING_ = 0x30;

}  // namespace

constinit ClsGroundTransList gGroundTransList;


ClsGroundTransList::~ClsGroundTransList() = default;

void ClsGroundTransList::HeadChanged() { g_head = GetHead(); }

void ClsGroundTransList::sync() { InitView(g_head, sizeof(trans)); }

int ClsGroundTransList::AddData(const trans* in)
{
    sync();
    return ClsHList::AddData(in);
}
int ClsGroundTransList::DeleteData(int no)
{
    sync();
    return ClsHList::DeleteData(no, 1);
}
int ClsGroundTransList::GetDataNo(int position)
{
    sync();
    return GetNo(position);
}
// The 1 passed to the base looks the entry up by number; GetDataAt passes 0 to go by position.
int ClsGroundTransList::GetData(int no, trans* out)
{
    sync();
    return ClsHList::GetData(no, 1, out);
}
int ClsGroundTransList::GetDataAt(int position, trans* out)
{
    sync();
    return ClsHList::GetData(position, 0, out);
}
int ClsGroundTransList::SetData(int no, const trans* in)
{
    sync();
    return ClsHList::SetData(no, 1, in);
}
void ClsGroundTransList::ClearData()
{
    sync();
    Clear();
}

int ClsGroundTransList::Count() const
{
    int n = 0;
    for (ClsHListNode* p = g_head; p; p = p->next) ++n;
    return n;
}

int ClsGroundTransList::SaveData(FILE* f) const
{
    // The count is checked before any write, so a list over the limit leaves the file untouched.
    const int n = Count();
    if (n < 0 || n > GROUND_TRANS_MAX) {
        char t[128];
        std::snprintf(t, sizeof t, "陸上輸送データ数異常！！: DataCount = %d \n", n);
        MessageBoxA(nullptr, t, "ERROR", MB_OK | MB_ICONWARNING_);
        return -1;
    }
    const int32_t c = n;
    if (!f || std::fwrite(&c, sizeof c, 1, f) != 1) return -1;
    for (ClsHListNode* p = g_head; p; p = p->next)
        if (std::fwrite(p->data, sizeof(trans), 1, f) != 1) return -1;
    return n;
}

int ClsGroundTransList::LoadData(FILE* f)
{
    // Clearing comes first, so a failure below returns -1 with the list empty.
    ClearData();
    int32_t n = 0;
    if (!f || std::fread(&n, sizeof n, 1, f) != 1) return -1;
    if (n < 0 || n > GROUND_TRANS_MAX) {
        char t[128];
        std::snprintf(t, sizeof t, "陸上輸送データ数異常！！: DataCount = %d \n", int(n));
        MessageBoxA(nullptr, t, "ERROR", MB_OK | MB_ICONWARNING_);
        return -1;
    }
    if (n == 0) return 0;
    // The records are read in full before the first is added: a block with 3 of its 5 records adds
    // none.
    std::vector<trans> recs(static_cast<size_t>(n));
    if (std::fread(recs.data(), sizeof(trans), size_t(n), f) != size_t(n)) return -1;
    for (const trans& t : recs) AddData(&t);
    return n;
}

void ground_trans_list_clear() { gGroundTransList.ClearData(); }
