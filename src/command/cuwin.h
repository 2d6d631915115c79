// Land-combat orders: the entry from a base or a task force in an enemy port, the attack force
// window that fills an attack-order slot, and a base's unit window.
#pragma once

struct rute_set_st;

// Issuer kind 0 a base (target chosen on the map), 1 a task force (the base of its port): 0.
int cuwin_open(int side, int unused, int issuer_kind, int issuer_no);
// The attack force window of the record's issuer against the base in src_no: 1 ordered,
// 2 cancelled, 0 when no slot could be had.
int cufm_open(int priority, rute_set_st* rec, int side);
// The base's unit window: 1 confirmed, 2 cancelled.
int cu_unit_open(int priority, int bs);

constexpr int CUFM_W = 256, CUFM_H = 176;

// The open attack force window, for its controls and for tests.
struct cufm_state {
    int side = -1, slot = -1, from_tf = 0, src = -1, tgt = -1;
    int avail[3]{};  // combat units, ammunition, food at the source
    int result = 0;
    struct panel* pnl = nullptr;
};
const cufm_state& cufm();
// Rows of both windows and their buttons, by control user value.
enum cu_ctrl : int { CUC_ROW = 0, CUC_LEFT = 10, CUC_WEATHER = 20, CUC_TARGET = 21, CUC_OK = 30, CUC_CANCEL = 31 };

struct cu_unit_state {
    int bs = -1;
    int count[3]{};  // the base's combat, construction and maintenance units
    int now[3]{};    // the new counts
    int result = 0;
    struct panel* pnl = nullptr;
};
const cu_unit_state& cu_unit();
