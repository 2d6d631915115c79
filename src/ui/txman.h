// The texture cache: one texture per (bitmap path, colour key), shared by every image sprite
// that shows it and freed when the last one gives it back.
#pragma once

#include <cstdint>

class CTex;

// Null when no texture could be made; a missing file is fatal.
CTex* txm_get(const char* path, uint32_t color_key);
void txm_release(CTex* tex);
// Entries held, and the holders of a texture (0 when not held).
int txm_count();
int txm_refs(const CTex* tex);
