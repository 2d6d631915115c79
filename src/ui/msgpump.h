// The nested message pump of every modal screen.
#pragma once

// Handles at most one message: with the queue empty it waits up to 10 ms and returns 0; at the
// quit message it returns 1 and leaves it queued, so that every enclosing loop ends as well.
int pump_msg_once();
