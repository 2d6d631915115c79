// The run's switches that every game folder reads: set by the program at start and by the
// developer keys; and the request that stops the turn loop.
#pragma once

// Developer mode: extra keys, panels and log lines.
extern int g_developer_mode;
// Panels and markers draw their outlines.
extern int g_debug_outline;
// Non-zero stops the running turn loop at its next step.
extern int turn_stop_req;
