// A small address helper of the model classes' log lines.
#pragma once

#include "engine/app.h"
#include "engine/vertex_formats.h"


inline unsigned addr32(const void* p) { return LogAddr(p); }
