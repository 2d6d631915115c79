// Attacks on a base: a formation's bombs, a fleet's bombardment and the atomic bomb.
#pragma once

// The formation on the side bombs the other side's base in the category (0 airfield, 1 factory,
// 2 defence works, 3 troops, 4 ships in port) choosing ships by mode.
void btl_af_bomb(int side, int category, int mode);
// The fleet on the side bombards the other side's base.
void btl_sh_bombard(int side, int category, int mode);
// The base is wiped out by an atomic bomb.
void atomic_bom_explosion(int bs_no);
