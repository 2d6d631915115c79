#pragma once
#include <cstdint>

namespace mapbuild {
uint8_t* image_load_grey(const char* path, int* w, int* h);
void image_free(uint8_t* p);
bool image_save_grey_png(const char* path, int w, int h, const uint8_t* pix);
}  // namespace mapbuild
