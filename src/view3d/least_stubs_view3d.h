// What the 3D object layer calls of components not built yet (the 3D
// battle, ground scenes, weapon models), in the least form the layer needs.
#pragma once

#include <cstdint>

#include "platform/win.h"
