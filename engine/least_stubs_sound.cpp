/*
 * Answers every key query with 0, so no key reads as pressed.
 */
#include "engine/least_stubs_sound.h"


short GetAsyncKeyState(int) { return 0; }

