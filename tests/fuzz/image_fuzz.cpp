// Fuzz target: the texture image decoder (every kind it tells apart by content).
#include "platform/d3dx_image.h"

extern "C" const char* const kv_fuzz_seeds[] = {"-:dat/gra/cursor.tga", "-:dat/gra/t_title.bmp", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dximg::Image img;
    dximg::DecodeImage(data, size, &img);
    return 0;
}
