// The end of a round: losses written back into the units, and whether the battle goes on.
#pragma once

// 1 when the battle is over, else 0. show (honoured only with a >= 0 and b >= 0) announces the
// result; a is the outcome (0 ended, 1 left the area or broke off, 2 wiped out), b its side.
int btl_judge(int kind, int a, int b, int show);
