// The one list of land transports under way: game data, kept by the save file, run by the
// land-transport program of the turn engine.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/clshlist.h"
#include "trans.h"

constexpr int GROUND_TRANS_MAX = 9999;   // entries a saved list may hold

// A view over the one list of transports under way; every view sees the same entries.
class ClsGroundTransList : public ClsHList {
public:
    // Constant-initialised: a view over the list's head, empty as the program starts.
    constexpr ClsGroundTransList() : ClsHList(sizeof(trans), 1) {}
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

void ground_trans_list_clear();
