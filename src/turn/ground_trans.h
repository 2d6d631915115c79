// Land transports: the list of transports under way, their routes over friendly bases, loading,
// one base a turn, unloading, and the per-turn run of orders, regular routes and computer orders.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/ground_trans_list.h"
#include "trans.h"

// Base numbers of a route, source first.
struct idlist {
    int32_t count;
    int32_t* id;
};
void idlist_free(idlist* l);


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
