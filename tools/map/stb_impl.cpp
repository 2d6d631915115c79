// The image reader and writer, private to the map builder (the game has its own reader).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_PNM
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "stb_impl.h"

namespace mapbuild {

uint8_t* image_load_grey(const char* path, int* w, int* h) {
    int n = 0;
    return stbi_load(path, w, h, &n, 1);
}

void image_free(uint8_t* p) { stbi_image_free(p); }

bool image_save_grey_png(const char* path, int w, int h, const uint8_t* pix) {
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path, w, h, 1, pix, w) != 0;
}

}  // namespace mapbuild
