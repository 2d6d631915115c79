// What the 3D object layer calls of components not built yet (the 3D
// battle, ground scenes, weapon models), in the least form the layer needs.
#pragma once

#include <cstdint>

#include "platform/win.h"

// The battle screen's HUD and order window.
// Until the order window and the reports exist, watched battles resolve unseen; tests of the
// 3D view set this.
extern bool least_battle_screens;
void d3hud_round_start();
int d3hud_current_group();
void d3hud_open_orders();
void d3hud_close_orders();
void d3hud_draw();
void d3hud_close();
// The round's result reports.
void d3rep_open();
void d3rep_close();
void d3rep_forget();
