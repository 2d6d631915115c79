// The work of a new turn: weather, visibility, the economy steps, crews of computer bases,
// U-boat deliveries, events, officers and diplomacy, in their fixed order.
#pragma once

#include "officer.h"

void new_turn_proc();

// Each weather cell draws its new weather from the season's table for its climate (weather option on).
void weather_change();
// Percent chance of weather w (0-8) for a season (0 summer, 1 winter) and climate zone (0-7).
int weather_chance(int season, int w, int climate);
// Computer bases: gasoline filled and crew pools topped up to their parked aircraft.
void af_pilot_set();
// A German U-boat may bring technology (before turn 415).
void uboat_delivery();
// Every 25 turns: officers for the pool and for the bases not held by Japan.
void officer_growth();
