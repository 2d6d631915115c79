// Review of the computer's task forces every phase: each keeps its mission, turns home, flees,
// scuttles part of itself or is disposed of.
#pragma once

void think_ship_review(int army, int group);
void tf_plan_return(int slot, int army, int group);
int tf_return_base(int slot, int army, int group);
int tf_port_room(int army, int slot, int bs);
int tf_escape_base(int army, int slot, int* full);
// Division 0-4 scuttled, or -1: the whole fleet, its slot freed.
void tf_disband(int side, int slot, int div);
