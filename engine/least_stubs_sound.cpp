#include "engine/least_stubs_sound.h"


short GetAsyncKeyState(int) { return 0; }

int GetAdapterCaps(D3DCAPS8* out, int)
{
    if (!out) return -1;
    out->VertexShaderVersion = 0;
    out->PixelShaderVersion = 0;
    return -1;
}
