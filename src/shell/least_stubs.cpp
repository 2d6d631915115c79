/*
 * Defines the developer panel toggle as a call without any effect.
 */
#include "shell/least_stubs.h"

void devpanel_toggle() {}
