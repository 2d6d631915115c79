// The end of a turn: the calendar, the turn count and the ending checks, and the once-a-turn work
// of plants, airfields, deliveries, flags and new ships.
#pragma once

// Advances the game date by n days (0 < n within a month); a change of month sets the season in
// May and November and clears the monthly war-loss counters.
void calendar_step(int n);

// Turn + 1; 0 the game goes on, 1 or 2 the turn limit passed with at least or fewer than the
// threshold number of bases, 4 the enemy holds the threshold of key bases, 5 the most important
// base was lost. A non-zero result sets the run-stop request.
int turn_renewal();

// Plants below their maximum repaired by their construction units (and steel under the supply rule).
void plant_repair();
// The United States' makers that are off the map send their ready aircraft to base 143.
void wam_acplant_move();
