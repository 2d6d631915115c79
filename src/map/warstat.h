// War statistics: the war-loss counters with their adders and readers, and the tallies of what
// still exists on each side.
#pragma once

// Indexes of a block of 38 counters.
constexpr int LOSS_SHIP = 0;       // 0-13: ships by class type, 13 submarines
constexpr int LOSS_AC = 14;        // 14-26: aircraft by kind
constexpr int LOSS_CREW_FTR = 27;  // 27-30: fighter crews by grade
constexpr int LOSS_CREW_BMR = 31;  // 31-34: bomber crews by grade
constexpr int LOSS_COMBAT = 35;    // combat units (goods kind 10)
constexpr int LOSS_MAINT = 36;     // maintenance units (goods kind 12)
constexpr int LOSS_WORKS = 37;     // construction units (goods kind 11)
constexpr int LOSS_N = 38;

// Adders: a loss of the army is counted for the player's side when the army is its friend, for
// the enemy side when it is its enemy; an index out of range is ignored.
void loss_add_ship(int army, int type, int amount);    // type 0-13
void loss_add_ac(int army, int kind, int amount);      // kind 0-12
void loss_add_crew_ftr(int army, int grade, int amount);
void loss_add_crew_bmr(int army, int grade, int amount);
void loss_add_combat_unit(int army, int amount);
void loss_add_maint_unit(int army, int amount);
void loss_add_works_unit(int army, int amount);

// Readers: who 0 the player's side, 1 the enemy side; period 0 this month, 1 in total; -1 for a
// period or index out of range.
int loss_get_ship(int who, int period, int type);
int loss_get_ac(int who, int period, int kind);
int loss_get_crew_ftr(int who, int period, int grade);
int loss_get_crew_bmr(int who, int period, int grade);
int loss_get_combat_unit(int who, int period);
int loss_get_maint_unit(int who, int period);
int loss_get_works_unit(int who, int period);

// Tallies of what exists for who (0 the player's side, 1 the other side) and its friends.
// Ships afloat of a class type (13 submarines).
int count_ships(int who, int type);
// Aircraft of a kind 0-12.
int count_ac(int who, int kind);
// Aircrews of a grade 0-3, fighter (bomber 0) or bomber (bomber 1).
int count_crew(int who, int bomber, int grade);
// Ground units of goods kind 10-12.
int count_units(int who, int kind);

// The war statistics screen: a modal 1024 x 768 window comparing, for both sides, what was lost
// with what still exists; returns when it is closed or the application quits.
struct panel;
void warstat_open(int priority);
// The window while open (null otherwise).
panel* warstat_panel();
// What a cell shows, by its block (0 ships, 1 aircraft, 2 aircrews, 3 ground units) and user value.
void warstat_cell_text(int block, int user, char* out, int size);

constexpr int WARSTAT_W = 1024, WARSTAT_H = 768;
// Row orders from the top: ship types, aircraft kinds.
extern const int warstat_ship_rows[14];
extern const int warstat_ac_rows[13];
// Option word of the crew rule.
constexpr int OPT_CREW = 7;
