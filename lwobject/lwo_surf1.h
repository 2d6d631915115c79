// LWOB surface sub-chunks: parsed record and its codec.
#pragma once

#include "lwobject/lwo_sub.h"

// An image name (RIMG, TIMG, TALP) with the image-sequence sub-chunks that follow it.
struct LwoImage1 {
    // Byte length of the stored name only; the sequence sub-chunks have their own headers.
    uint16_t len;
    char name[256];
    LwoSubU2x3* IMSQ;
    LwoSubU4x2* FLYR;
    LwoSubU2x3* IMCC;
};

// One texture: its opening chunk's id and name, plus the sub-chunks that followed. Elements live
// inside LwoSurf1::textures and must not be freed singly.
struct LwoTex1 {
    LwoId id;  // CTEX, DTEX, ...
    uint16_t len;
    char name[256];
    LwoSubU2* TFLG;
    LwoSubText* TREF;
    LwoSubF3* TSIZ;
    LwoSubF3* TCTR;
    LwoSubF3* TFAL;
    LwoSubF3* TVEL;
    LwoSubRaw4* TCLR;
    LwoSubU2* TVAL;
    LwoSubF* TAMP;
    // Element i of these three arrays holds the sub-chunk whose id ends in that digit, so TFP[2]
    // is TFP2. They must stay arrays of pointers, as the descriptor offsets rely on it.
    LwoSubF* TFP[5];
    LwoSubU2* TIP[5];
    LwoSubF* TSP[5];
    LwoSubU2* TFRQ;
    LwoImage1* TIMG;
    LwoImage1* TALP;
    LwoSubU2x2* TWRP;
    LwoSubF* TAAS;
    LwoSubF* TOPC;
};

// A shader name with its optional data; SDAT is owned and null when absent.
struct LwoShdr1 {
    uint16_t len;
    char name[256];
    LwoSubData* SDAT;
};

// Owns everything it points to. Zero the struct before filling it by hand, since a null pointer
// stands for an absent sub-chunk.
struct LwoSurf1 {
    LwoSubRaw4* COLR;
    LwoSubU2* FLAG;
    LwoSubU2* DIFF;
    LwoSubU2* LUMI;
    LwoSubU2* SPEC;
    LwoSubU2* REFL;
    LwoSubU2* TRAN;
    LwoSubF* VDIF;
    LwoSubF* VLUM;
    LwoSubF* VSPC;
    LwoSubF* VRFL;
    LwoSubF* VTRN;
    LwoSubU2* GLOS;
    LwoSubU2* RFLT;
    LwoImage1* RIMG;
    LwoSubF* RSAN;
    LwoSubF* RIND;
    LwoSubF* EDGE;
    LwoSubF* SMAN;
    LwoSubF* GLOW;
    LwoSubU2x2* ALPH;
    LwoSubRaw4* SPBF;
    LwoTex1* textures;
    // Number of elements in textures; the array has no spare capacity, so adding one always
    // reallocates.
    int32_t ntextures;
    LwoShdr1* shaders;
    int32_t nshaders;
};

LwoSurf1* LwoSurf1Parse(LwoObject* obj, int length, const uint8_t* buf, LwoSurf1* target);
int LwoSurf1Size(LwoObject* obj, LwoSurf1* s);
int LwoSurf1Pack(LwoObject* obj, uint8_t* out, LwoSurf1* s);
void LwoSurf1Free(LwoObject* obj, LwoSurf1* s);
LwoTex1* LwoSurf1FindTexture(LwoObject* obj, LwoSurf1* s, LwoId id, int n);

LwoTex1* LwoSurf1AddTexture(LwoSurf1* s, LwoId id, const char* name);
LwoShdr1* LwoSurf1AddShader(LwoSurf1* s, const char* name);
LwoSubData* LwoShaderDataNew(LwoShdr1* sh, uint32_t size, const uint8_t* data);
LwoImage1* LwoImageNew(const char* name);
int LwoTex1Size(LwoObject* obj, LwoTex1* t);
void LwoTex1Pack(LwoObject* obj, ChunkBuff& c, LwoTex1* t);
int LwoImageSeqSize(LwoObject* obj, LwoImage1* img);
void LwoImageSeqPack(LwoObject* obj, ChunkBuff& c, LwoId id, LwoImage1* img);
void LwoImageSeqFree(LwoImage1* img);
bool LwoIsTextureId(LwoId id);

void LwoDumpSurf1(LwoObject* obj, LwoSurf1* s, FILE* f);
void LwoDumpTex1(LwoObject* obj, LwoTex1* t, FILE* f);
void LwoDumpImageSeq(LwoObject* obj, LwoImage1* img, FILE* f);
