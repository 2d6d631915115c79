// Land combat between an attack order's landing force and a base garrison, its retreat and
// surrender, and the questions the battle view and the battle AI ask about a land or base side.
#pragma once

struct bfsel;
struct btl;
struct spr;

// One land round; cmd is side 0's chosen command index of its first group.
void btl_cu_round(int cmd);
// Losses of a landing force from damage: damage / 10, one more when damage % 10 beats a random digit.
void cu_damage(int cu_no, int damage, int side);
// Losses of the target base's garrison from damage, the defence works absorbing a part.
void bs_land_damage(int cu_no, int damage, int side);

// The retreat of a land side after the fighting. Automatic: only the losing side is settled (a
// garrison at 0 retreats or surrenders, a force that failed withdraws); otherwise the side goes.
// The player's garrison (side 0, not automatic) chooses its refuge from a base list opened over
// the parent, which is answered; the caller applies the choice with cu_evac (0, base). With
// neither a parent nor automatic it closes that list.
bfsel* btl_cu_retreat(int side, spr* parent, int automatic);
// Current strength of a land side; -1 for other kinds.
int btl_cu_strength(int side);
// Whether the base side offers the category (0 airfield, 1 factory, 2 works, 3 troops, 4 ships).
bool btl_bs_check(btl& b, int category, int mode, int flag);
