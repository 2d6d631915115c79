// The data tests answer every message box and narration at once (tests/support/popup_answer.h).
#pragma once

#include "tests/support/popup_answer.h"
