// Data tests that read test_popups() answer every message box and narration at once
// (tests/support/popup_answer.h); the others see the real boxes.
#pragma once

#include "tests/support/popup_answer.h"
