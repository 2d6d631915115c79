// Air groups: the aircraft away from their base or ships.
#pragma once

// Drops the group's empty units; 1 when none was left and the group was cleared, else 0.
int af_del_empty(int af, int side);
