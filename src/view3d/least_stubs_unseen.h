// Least forms of the land-combat and base queries of the battle rules that the battle AI and the
// unseen battle ask, until the land combat and base attacks exist.
#pragma once

struct btl;
struct spr;

// Whether the base of the side offers the category (0 airfield .. 4 anchored ships).
bool btl_bs_check(btl& b, int category, int group, int strict);
// Current strength of a land-combat side; -1 for other kinds.
int btl_cu_strength(int side);
// The retreat choice of a land side; automatic settles it at once.
spr* btl_cu_retreat(int side, spr* owner, int automatic);
