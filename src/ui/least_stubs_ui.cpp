#include "ui/least_stubs_ui.h"

#include "platform/win.h"


