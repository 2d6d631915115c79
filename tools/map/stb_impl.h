#pragma once
#include <cstdint>

namespace mapbuild {
// Any PNG as one grey byte a pixel (1-bit images come as 0 and 255); null when unreadable.
uint8_t* image_load_grey(const char* path, int* w, int* h);
void image_free(uint8_t* p);
}  // namespace mapbuild
