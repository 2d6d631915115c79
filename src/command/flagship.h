// The flagship of a fleet, for the fleet screens and the battle dispatch.
#pragma once

// The stored flagship, else the ship of the largest durability over the five divisions in list
// order (a merchant's counts 1/256 of a warship's; the first of equals wins); -1 when the index is
// outside 0-29, the fleet is not in use or has no ship.
int get_tf_flagship(int side, int tf);
// The stored flagship, else the first boat of the list; -1 when outside 0-14 or not in use.
int get_sf_flagship(int side, int sf);
