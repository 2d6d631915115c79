// Formation of the computer's task forces: target choice, strike, landing and interception
// forces made from the ships at a base, and the ships they take.
#pragma once

// Bits of tf_base_strength with the home base (-1): strike, landing, submarines; with a given
// base: interception, submarines.
constexpr int TFS_STRIKE = 1, TFS_LANDING = 2, TFS_SUBS = 4;
constexpr int TFS_INTERCEPT = 1, TFS_BASE_SUBS = 2;

int tf_base_strength(int army, int bs);
// Ready ships of a base by class type 0-13 (13: undamaged submarines).
void tf_base_counts(int army, int bs, int counts[14]);

// Target choice and strike formation (mode 1 the Allied armies, 0 Japan); 1 when a target was
// chosen and a fleet formed (the Soviet Union: when a target was chosen).
int think_ship_target(int mode, int army, int* target);
// A landing force against this phase's target, then the interception of group 1.
void think_ship_followup(int army, int target, int formed);
void think_ship_defend(int army, int group);

// Target candidates of the offshore table (up to six, not friendly to the army): surface targets
// by troops and parked aircraft, ascending; submarine targets by merchant ships, descending.
struct think_cand {
    int bs = -1;
    int score = 0;
};
constexpr int THINK_CAND_N = 6;
int think_target_list(int army, bool subs, think_cand out[THINK_CAND_N]);
// The weighted pick of a sorted list (one draw unless the list has a single entry).
int think_target_pick(const think_cand* c, int n, bool subs);

// One task force: mode 0 strike, 1 landing, 2 interception of task force target of target_side
// from bs. The slot, or -1.
int tf_form(int army, int target, int target_side, int bs, int mode, int group);
int tf_free_slot(int army, int group);
int tf_intercept_target(int army, int group, int bs);
// Staging bases of a target for the Allies and for Japan.
int tf_staging_base(int army, int target);
int tf_staging_base_jp(int target, int group);
// A Japanese target beyond Panama becomes Panama while Panama is not Japanese.
int target_panama_check(int target);

// Fuel plan of a fleet being formed.
struct tf_plan {
    int shortfall = 0;   // fuel still wanted
    int extra = 0;       // added for every support ship
    long long supply = 0;
    long long need = 0;
    int moved = 0;       // ships moved into the fleet
};
// The five formation rounds from the home base toward target by way of staging.
tf_plan tf_plan_fleet(int side, int slot, int home, int target, int staging, int mode);
// One round (mode 0-4); the ships moved.
int tf_form_rank(int side, int slot, int bs, int limit, int mode, int fuel_dist, long long* supply,
                 long long* need);
// A support ship: cargo mode 0 and 1 oilers, 2 transports; troops to carry counted down for
// combat troops. 0 when moved.
int tf_add_support(tf_plan* plan, int side, int cargo_mode, int bs, int slot, int ordinal, int ship,
                   int* troops = nullptr);
void tf_flagship_update(int side, int slot, int ship);
// Troops a landing force carries against the target.
int tf_landing_troops(int target);
