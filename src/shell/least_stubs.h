// Services of other subsystems that the shell calls, in the least form the shell needs until
// their own code takes their place.
#pragma once

// Developer panel
void devpanel_toggle();

// Suspends (1) or resumes (0) a running 3D battle view around a device reset.
void btl_view_reset(int lost);
