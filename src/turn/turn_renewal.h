// The end of a turn: the calendar.
#pragma once

// Advances the game date by n days (0 < n within a month); a change of month sets the season in
// May and November and clears the monthly war-loss counters.
void calendar_step(int n);
