// Rectangle and point records: defined with the window types.
#pragma once

#include "platform/win.h"
