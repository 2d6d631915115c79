// Aircraft plants: the planning of each maker's lines, the production into the base's parked
// aircraft, the changeover of a line to a new type, and the plant step of a new turn.
#pragma once

struct acplant;

// Lines of a maker honoured by the turn (the record holds 24; an outside count is clamped).
int acplant_line_n(const acplant* p);
// Planning of one maker record (side 0 for records 0 and 1): each line's production this turn
// and carried work.
void acplant_plan(acplant* p, int side);
// The preview of the plant window: each line's production this turn; returns the number of lines.
int acplant_calc_prod(acplant* p, int side);
// Production and changeover of one maker.
void ac_plant(acplant* p, int side);
// The plant step of a new turn.
void acplant_proc();
// A plant's capacity not given to its lines (plants 0-1 of side 0, 0-3 of side 1, records 2-5).
int get_acplant_rest(int side, int maker);
