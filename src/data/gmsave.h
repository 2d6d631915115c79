// Save slots: the file of one kept game, its sections in a fixed order and the head check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gmdata.h"
#include "trans.h"

constexpr int SAVE_SLOT_N = 100;             // slots 0-99
constexpr const char* SAVE_DIR = "./save";
constexpr const char* SAVE_FILE_FMT = "%s/save%02d.bin";
constexpr int SAVE_GT_MAX = 9999;            // land transports a file may hold


// "./save/saveNN.bin"; false for a slot outside 0-99.
bool save_slot_path(int slot, char* out, size_t size);

// The file image of game g with the unit arrays (head stamped: file size and sum, also in g);
// false on failure, logged.
bool afsave(gmdata* g, std::vector<uint8_t>& out);
// Stamps the file size and the sum into the image's head.
bool setsum(std::vector<uint8_t>& out);
// Reads an image of n bytes into a new record and the unit arrays; null when anything fails
// (logged), and then the running game is untouched. whole = 0 reads and checks the head alone.
// file_len is the file's real length, which the stamped size must equal.
gmdata* data_load(const uint8_t* bytes, size_t n, int whole, size_t file_len);

// Test seam: the write of the slot's temporary file (null restores fwrite).
using save_write_fn = size_t (*)(const void* p, size_t size, size_t n, std::FILE* f);
void save_set_write(save_write_fn fn);
