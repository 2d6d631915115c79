// LWO2 surface sub-chunks: parsed record and its codec.
#pragma once

#include "lwobject/lwo_sub.h"

// Describes a surface as a tree: a surface holds blocks, a block holds a head and a texture
// placement record, and the levels point to single sub-chunk records through fields named by their
// tags. The functions come in families of parse, size, pack, free and dump, most of them with one
// member per level of the tree. Packing takes a bare output pointer at the top and a ChunkBuff
// below it.
struct LwoBlokHead {
    uint16_t len;
    // LWO2 sorts the blocks of a channel by comparing these strings, so changing one moves the
    // block in the texture stack.
    char ordinal[256];
    LwoSubId* CHAN;
    LwoSubText* NAME;
    LwoSubOpac* OPAC;
    LwoSubU2* ENAB;
    LwoSubU2* NEGA;
    LwoSubU2* AXIS;
};

struct LwoTmap {
    uint16_t len;
    LwoSubCE* CNTR;
    LwoSubCE* SIZE;
    LwoSubCE* ROTA;
    LwoSubText* OREF;
    LwoSubFall* FALL;
    LwoSubU2* CSYS;
};

struct LwoBlok {
    uint16_t len;
    LwoId kind;  // IMAP, PROC, GRAD or SHDR
    LwoBlokHead* head;
    LwoTmap* tmap;
    LwoSubU2* PROJ;
    // The block head has an AXIS field of its own; which of the two a tag fills depends on the
    // level at which it occurs.
    LwoSubU2* AXIS;
    LwoSubU2* FLAG;
    LwoSubVX* IMAG;
    LwoSubU2x2* WRAP;
    LwoSubVE* WRPW;
    LwoSubVE* WRPH;
    LwoSubText* VMAP;
    LwoSubUF* AAST;
    LwoSubU2* PIXB;
    LwoSubUF* STCK;
    LwoSubVE* TAMP;
    LwoSubCE* COLR;
    LwoSubValu* VALU;
    LwoSubFloats* FTPS;
    LwoSubShorts* ITPS;
    LwoSubVXs* ETPS;
    LwoSubF* GRST;
    LwoSubF* GREN;
    LwoSubFunc* FUNC;
};

struct LwoSurf2 {
    LwoSubCE* COLR;
    LwoSubVE* DIFF;
    LwoSubVE* LUMI;
    LwoSubVE* SPEC;
    LwoSubVE* REFL;
    LwoSubVE* TRAN;
    LwoSubVE* TRNL;
    LwoSubVE* SHRP;
    LwoSubVE* GLOS;
    LwoSubVE* BUMP;
    LwoSubF* SMAN;
    LwoSubU2* RFOP;
    LwoSubU2* SIDE;
    LwoSubVX* RIMG;
    LwoSubVE* RSAN;
    LwoSubVE* RIND;
    LwoSubVE* CLRH;
    LwoSubU2* TROP;
    LwoSubVX* TIMG;
    LwoSubVE* TSAN;
    LwoSubVE* CLRF;
    LwoSubVE* ADTR;
    LwoSubF* AVAL;
    LwoSubVE* GVAL;
    LwoSubGlow* GLOW;
    LwoSubLine* LINE;
    LwoSubCE* LCOL;
    LwoSubVE* LSIZ;
    LwoSubUF* ALPH;
    LwoSubText* CMNT;
    LwoSubVcol* VCOL;
    LwoSubVE* RBLR;
    LwoSubVE* TBLR;
    // LwoBlok has no link to a next one, so this array can only be walked together with nblocks.
    LwoBlok* blocks;
    uint16_t nblocks;
};

LwoSurf2* LwoSurf2Parse(LwoObject* obj, int length, const uint8_t* buf, LwoSurf2* target);
int LwoSurf2Size(LwoObject* obj, LwoSurf2* s);
// No capacity is passed, so the caller must provide a buffer large enough for the whole packed
// surface.
int LwoSurf2Pack(LwoObject* obj, uint8_t* out, LwoSurf2* s);
void LwoSurf2Free(LwoObject* obj, LwoSurf2* s);
LwoBlok* LwoSurf2FindBlock(LwoObject* obj, LwoSurf2* s, LwoId channel, int n);

// Parts of a block, for those that build surfaces.
LwoBlok* LwoSurf2AddBlock(LwoSurf2* s);
void LwoBlokParse(LwoObject* obj, ChunkBuff& c, uint16_t len, LwoBlok* b);
void LwoBlokHeadParse(LwoObject* obj, ChunkBuff& c, uint16_t len, LwoBlokHead* h);
void LwoTmapParse(LwoObject* obj, ChunkBuff& c, uint16_t len, LwoTmap* t);
int LwoBlokSize(LwoObject* obj, LwoBlok* b);
int LwoBlokHeadSize(LwoObject* obj, LwoBlokHead* h);
int LwoTmapSize(LwoObject* obj, LwoTmap* t);
void LwoBlokPack(LwoObject* obj, ChunkBuff& c, LwoBlok* b);
void LwoBlokHeadPack(LwoObject* obj, ChunkBuff& c, LwoBlokHead* h);
void LwoTmapPack(LwoObject* obj, ChunkBuff& c, LwoTmap* t);
void LwoBlokFree(LwoBlok* b);

// Dumps (text dump of the object).
void LwoDumpSurf2(LwoObject* obj, LwoSurf2* s, FILE* f);
void LwoDumpBlok(LwoObject* obj, LwoBlok* b, FILE* f);
void LwoDumpBlokHead(LwoObject* obj, LwoBlokHead* h, FILE* f);
void LwoDumpTmap(LwoObject* obj, LwoTmap* t, FILE* f);
