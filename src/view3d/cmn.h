// Scene command files: the formation places of the groups and the commands a group may choose.
#pragma once

#include <cstdint>

struct btl_line;

constexpr int CMN_CMD_MAX = 7;

// One command of a group.
struct cmn_cmd {
    int32_t scene;       // scene file number
    int32_t fire;        // 0 none, 1 shoots, 2 drops
    char label[32];      // order button text
    float cam_start, cam_end;
    int32_t mod_a, mod_b;
    int32_t lane;        // lane move -2..2, or 10
    int32_t alt;         // altitude move -3..3
    int32_t code;        // 10 turn about; 20, 30 special lane
    int32_t bmp, row;    // order button bitmap and its cell row
};

// The command record of a group.
struct cmn_rec {
    float pos[3];
    int32_t units;
    char scene[8];
    int32_t count;
    cmn_cmd cmd[CMN_CMD_MAX];
    char brk[8];
};

// Kind texts by unit kind (0-7): "", "sea", "air", "geo", "sub", "", "airb", "scene/".
const char* cmn_kind_text(int kind);
// Reads scene/<kind>.cmn whole into a new zero-ended buffer (free with delete[]); the file size,
// 0 when it could not be read (*out null).
long cmn_read(char** out, const char* kind);
// The command record of a group; formation -1 chooses by the running battle kind.
cmn_rec* cmn_parse(int own, int opp, int slot, int side, int units, int line_type, int8_t* lane, int8_t* alt,
                   int formation);
// The parser over a command file's text (null or empty: a record without commands).
cmn_rec* cmn_parse_text(const char* text, int own, int opp, int slot, int side, int units, int line_type,
                        int8_t* lane, int8_t* alt, int formation);
// The same with the unit count and line type of a battle line; null without a line.
cmn_rec* cmn_parse_line(int own, int opp, int slot, int side, const btl_line* line, int8_t* lane, int8_t* alt);
