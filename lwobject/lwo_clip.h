// Clip and envelope sub-chunks, and the clip operations of the object.
#pragma once

#include "lwobject/lwo_sub.h"
#include "lwobject/lwo_surf1.h"

// Groups the parts of an image clip and of an envelope into plain structs, and declares the
// functions that parse, size, free and dump them. A clip has one pointer for each kind of
// sub-chunk, while an envelope holds keys and spans, with each key linked to its neighbours and to
// a span. Functions that work on an object take it as their first argument.
struct LwoClip {
    LwoSubText* STIL;
    LwoSubIseq* ISEQ;
    LwoSubAnim* ANIM;
    LwoSubXref* XREF;
    LwoSubStcc* STCC;
    LwoSubVE* CONT;
    LwoSubVE* BRIT;
    LwoSubVE* SATR;
    LwoSubVE* HUE;
    LwoSubVE* GAMM;
    LwoSubU2* NEGA;
    LwoSubF4x4* CROP;
    LwoSubVX* ALPH;
    LwoSubComp* COMP;
    LwoSubFilter* IFLT;
    LwoSubFilter* PFLT;
    LwoSubU4* FLAG;
    LwoSubF3* TIME;
    LwoSubU2* AMOD;
};

struct LwoEnvSpan {
    uint16_t len;
    LwoId type;
    float p[4];
    uint16_t count;
};

struct LwoEnvKey {
    uint16_t len;  // always 8
    float time;
    float value;
    LwoEnvSpan* span;
    LwoEnvKey* next;
    LwoEnvKey* prev;
};

struct LwoEnvl {
    LwoSubText* NAME;
    LwoSubU2* PRE;
    LwoSubU2* TYPE;
    LwoSubU2* POST;
    LwoEnvKey* keys;
    LwoEnvSpan* spans;
    uint16_t nkeys;
    uint16_t nchannels;
    LwoSubFilter* channels;
};

LwoClip* LwoClipParse(LwoObject* obj, int length, const uint8_t* buf, LwoClip* target);
int LwoClipSize(LwoObject* obj, LwoClip* clip);
// No capacity is passed, so out must already have room for the whole packed clip.
int LwoClipPack(LwoObject* obj, uint8_t* out, LwoClip* clip);
void LwoClipFree(LwoObject* obj, LwoClip* clip);
void LwoClipDisplayName(LwoObject* obj, LwoClip* clip, char* out);  // out: 256 bytes
void LwoClipNameOf(LwoObject* obj, int clip_id, char* out);
int LwoFindClipByName(LwoObject* obj, const char* name);
// The surface conversion stores the returned number as an image reference, and LwoClipNameOf later
// takes it back as clip_id.
int LwoAddImageClip(LwoObject* obj, const char* path);
int LwoAddSequenceClip(LwoObject* obj, LwoImage1* image);
int LwoRefreshClipName(LwoObject* obj, int clip_pos);
void LwoClipFromImage(LwoObject* obj, LwoClip* out, LwoImage1* image);

LwoEnvl* LwoEnvlParse(LwoObject* obj, int length, const uint8_t* buf, LwoEnvl* target);
int LwoEnvlSize(LwoObject* obj, LwoEnvl* env);
void LwoEnvlFree(LwoObject* obj, LwoEnvl* env);
LwoEnvKey* LwoEnvlAddKey(LwoEnvl* env);
LwoEnvSpan* LwoEnvlLastSpan(LwoEnvl* env);
LwoSubFilter* LwoEnvlAddChannel(LwoEnvl* env);

void LwoDumpClip(LwoObject* obj, LwoClip* clip, FILE* f);
void LwoDumpEnvl(LwoObject* obj, LwoEnvl* env, FILE* f);
