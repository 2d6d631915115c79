// Sea transports: a transport fleet formed at a base shuttles its merchant ships to a port and
// back with the cargo each ship is given for either trip; it can be stopped or dissolved at a base.
#pragma once

#include <vector>

struct sl;

// Organises a transport fleet at the base, routes it to a port and opens the cargo screen: the
// organisation's result when it is not 1, else the screen's.
int trans_sea_order(int side, int bs, int tf);
// After the route was decided: the fleet's destination port and route points go into its route
// record, which becomes active (one already active may have its stop order lifted); 0 without a port.
int trans_sea_set_route(int side, int tf);
// The cargo screen: 1 OK, 3 and 5 closed, 4 stop asked; -1 for a fleet outside 15-29.
int transm_open(int priority, int side, int tf);
// 0 when the fleet was dissolved into the base, -1 when refused.
int tf_trans_dissolve(int side, int tf, int bs);

// Estimates of a route: its length from the home base through the route points to the port,
// the hours at the speed (-1 at speed 0) and the turns needed (0 at speed 0).
int sl_route_length(const sl* s);
int sl_hours(const sl* s, int speed);
int get_need_turn(const sl* s, int speed);
// Heavy oil (thousands) the fleet burns on one trip, -1 at speed 0.
int transm_fuel(int side, int tf, int hours);

constexpr int TRANSM_W = 920, TRANSM_H = 560;
constexpr int TRANSM_ROWS = 18, TRANSM_KINDS = 13;
// The goods kinds of the cargo rows, top to bottom.
extern const int transm_kind_of_row[TRANSM_KINDS];

enum transm_ctrl : int {
    TM_SHIP = 0,       // + row * 4 + column
    TM_NAME = 100, TM_HOME = 101, TM_DEST = 102, TM_INFO = 110,  // + 4 * end + item
    TM_STOCK = 200,    // + 20 * end + row
    TM_CARGO = 300,    // + 20 * trip + row (trip 0 outbound, 1 return)
    TM_FUEL = 400, TM_TURNS = 401, TM_BTN = 500
};
enum transm_btn : int { TMB_OK = 0, TMB_ALL = 1, TMB_CLOSE = 2, TMB_STOP = 3, TMB_CLOSE2 = 4 };

struct transm_state {
    int side = -1, tf = -1;
    int home = -1, dest = -1;  // -1 no route
    std::vector<int> ships;    // the fleet's merchant ships in division order
    int sel = -1;              // -1 all ships
    int first = 0;
    int result = 0;
    struct panel* pnl = nullptr;
};
const transm_state& transm();
