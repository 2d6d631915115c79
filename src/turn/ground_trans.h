// Land transports: the list of transports under way, their routes over friendly bases, loading,
// one base a turn, unloading, and the per-turn run of orders, regular routes and computer orders.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/clshlist.h"
#include "trans.h"

constexpr int GROUND_TRANS_MAX = 9999;   // entries a saved list may hold

// Base numbers of a route, source first.
struct idlist {
    int32_t count;
    int32_t* id;
};
void idlist_free(idlist* l);

// A view over the one list of transports under way; every view sees the same entries.
class ClsGroundTransList : public ClsHList {
public:
    ClsGroundTransList();
    ~ClsGroundTransList() override;
    void HeadChanged() override;

    int AddData(const trans* in);
    int DeleteData(int no);
    // Number at a position, -1 past the end.
    int GetDataNo(int position);
    int GetData(int no, trans* out);
    int GetDataAt(int position, trans* out);
    int SetData(int no, const trans* in);
    void ClearData();
    int Count() const;

private:
    // Takes up the shared head, which another view may have changed.
    void sync();

public:
    // The list block of the save file: the count, then the records. Both return the count or -1.
    int SaveData(FILE* f) const;
    int LoadData(FILE* f);
};

extern ClsGroundTransList gGroundTransList;

class ClsGroundTransProgram {
public:
    ClsGroundTransProgram() = default;
    explicit ClsGroundTransProgram(void* data) : data_(data) {}
    void SetRoute(trans* slots) { data_ = slots; }

    static void SetData(trans* out);
    int GetEmptyRoute() const;
    int GetRouteData(int slot, trans* out) const;
    void SetRouteData(int slot, const trans* in);
    void ClearRouteData(int slot);

    // The land route between two bases (1), or none (0).
    int GetTransRuteList(int from, int to, idlist* out);
    // True when a route over bases of the source's country exists.
    bool Reachable(int from, int to) const;
    // The transport under way moves one base toward its destination: 1 moved, 0 no route.
    int TransStep(int no);
    int LoadGoods(int no, int bs);
    void UnloadGoods(int no, int bs);

private:
    trans* slots() const { return static_cast<trans*>(data_); }
    void* data_ = nullptr;
};

extern ClsGroundTransProgram gGroundTransProgram[2];

// Once a turn after the sixth phase.
void transe_main();
// Empties the list of transports under way.
void ground_trans_list_clear();
