// Attack orders: the landings and fleet runs of both sides executed in the land phase, each
// checked against the weather and the strength at hand, fought, reported and cleared.
#pragma once

// Executes every order in use from the index (0-11) and side (0, 1) on, and clears them.
void cu_exec_all(int first, int side);
// Limits one order to what its source holds; true when it may be fought.
bool cu_check(int cu_no, int side);
// The raid line from the attacking base to the target.
void cu_raid_anim(int from_bs, int to_bs);
// A task force's run at a base: the report and the battle.
void tf_run_report(int tf_no, int bs_no, int side);
// The phrase of the news of a taken base: attacker a task force or a base, the army friendly to
// the player, the target defended.
int cu_news_phrase(bool from_tf, bool friendly, bool defended);
