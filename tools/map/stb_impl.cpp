// The PNG reader, private to the map builder (the game has its own image reader).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "stb_impl.h"

namespace mapbuild {

uint8_t* image_load_grey(const char* path, int* w, int* h) {
    int n = 0;
    return stbi_load(path, w, h, &n, 1);
}

void image_free(uint8_t* p) { stbi_image_free(p); }

}  // namespace mapbuild
