// Transport fleets (task forces 15-29): arrival at a base, loading at the loading base and at the
// destination along the fleet's route record.
#pragma once

// The fleet has reached its target base (its loading base when it has none).
void trtf_arrive(int tf, int side);
// The fleet waits at its loading base: loads the planned outbound cargo and sails, or waits on.
void trtf_load(int tf, int bs, int side);
// The fleet waits at its destination: dissolves there (one-way) or loads the return cargo and sails.
void trtf_unload(int tf, int bs, int side);
