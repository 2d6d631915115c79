/*
 * Defines the run's three switches, all zero until something sets them.
 */
#include "data/run_state.h"

int g_developer_mode = 0;
int g_debug_outline = 0;
int turn_stop_req = 0;
