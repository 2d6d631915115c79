// The fleet phase: twelve hours of task forces, transport fleets and submarine fleets at sea.
#pragma once

constexpr int FLEET_HOURS = 12;

void fleet_phase();
// One hour of the phase (0-11); fleet_phase runs them in order after clearing the typhoon flags.
void fleet_hour(int hour);
// Forgets which forces met a typhoon in this phase.
void fleet_typhoon_clear();

// A fleet reaches its target base: refused (with a message to the player) when the base is not
// its country's or the port has no room, else anchored; the computer's fleets break up there.
void tf_arrive_bs(int tf, int side);
void sf_arrive_bs(int sf, int side);
