// Services of other subsystems that the shell calls, in the least form the shell needs until
// their own code takes their place.
#pragma once

// Developer panel
void devpanel_toggle();
