// Land transports by road: the choice of the transport kind, the list of bases a base can reach
// by road with the state of its order to each, and the order dialog that stores one-time and
// regular orders or deletes them.
#pragma once

#include <vector>

#include "trans.h"

struct spr;
struct panel;

// 1 one-time land transport, 2 regular land transport, 3 sea transport, else cancelled.
int trans_kind_ask(int priority);
// The route list of a base (regular 0 one-time orders, 1 regular routes): 2 when closed, 0 when
// no base can be reached.
int trrsel_open(int priority, int bs, int regular);
int trrsel_open_main(int bs, int regular);
// Opens the order dialog for list entry `row` and rebuilds the list.
void DlgCOM40(int row, spr* control);
// The order dialog: kind 1 under way, 2 regular, 3 one-time (index -1: no order yet).
// -1 cancelled or refused, 0 deleted, 2 stored as regular, 3 stored as one-time.
int trans_order_open(int priority, int origin, int dest, int index, int kind);

constexpr int TRR_DEST_MAX = 195;
constexpr int TRR_ROWS = 8;
constexpr int TRRSEL_W = 392, TRRSEL_H = 248;
constexpr int TRORD_W = 527, TRORD_H = 540;

// The bases reachable by road from the origin over bases of its army's country, breadth first.
std::vector<int> trans_destinations(int origin);

// One entry of the route list: kind 1 under way, 2 regular, 3 one-time; index -1 no order.
struct trr_entry {
    int32_t kind;
    int32_t spare;
    int32_t dest;
    int32_t index;
};
static_assert(sizeof(trr_entry) == 16);
// The entries of a base's list as the records stand.
std::vector<trr_entry> trrsel_build(int origin, int regular);
// A row's order state as the list shows it, with its colour (0 row colour, 1 red, 2 green).
const char* trr_state_text(int origin, const trr_entry& e, int* colour);

// The open list and dialog, for their controls and for tests.
struct trrsel_state {
    int bs = -1, regular = 0;
    std::vector<trr_entry> rows;
    int first = 0;
    int result = 0;
    panel* pnl = nullptr;
};
const trrsel_state& trrsel();

// Items of the order dialog: goods 0-9, troops 10-12, fighter crews 13-16, bomber crews 17-20.
constexpr int TRO_ITEMS = 21;
enum tro_ctrl : int {
    TRO_SRC = 0, TRO_DST = 100, TRO_REC = 200, TRO_ROUTE = 300, TRO_UP = 310, TRO_DOWN = 311, TRO_TURNS = 312,
    TRO_INFO = 320, TRO_BTN = 400
};
enum tro_btn : int { TB_ONCE = 0, TB_REGULAR = 1, TB_DELETE = 2, TB_CANCEL = 3 };
struct trord_state {
    int origin = -1, dest = -1, index = -1, kind = 0, opened = 0;  // opened: 0 none, else kind
    trans rec{}, copy{};
    std::vector<int> route;
    int first = 0;
    int result = 0;
    int done = 0;
    panel* pnl = nullptr;
};
const trord_state& trord();
