// Our stand-in for the Direct3D 8 interface: constants carry their Direct3D numbers, records
// their Direct3D field order. Two devices implement it: OpenGL (d3d8_gl) and a recorder for
// tests (d3d8_rec).
#pragma once

#include <cstdint>

#include "platform/win.h"
#include "platform/win_rect.h"

using D3DCOLOR = uint32_t;
using D3DFORMAT = uint32_t;

// Errors have the top bit set and are negative as HRESULT, so a test for < 0 finds them.
constexpr HRESULT D3D_OK = 0;
// Puts the code into the low 16 bits below Direct3D's facility: 2152 is 0x868, so
// D3DERR_DEVICELOST becomes 0x88760868. A code above 0xFFFF would spill into the facility bits.
constexpr HRESULT d3d_error(uint32_t code) { return static_cast<HRESULT>(0x88760000u | code); }
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = d3d_error(380);
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = d3d_error(2072);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = d3d_error(2073);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = d3d_error(2074);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = d3d_error(2075);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = d3d_error(2076);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = d3d_error(2077);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = d3d_error(2078);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = d3d_error(2079);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = d3d_error(2081);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = d3d_error(2082);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = d3d_error(2086);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = d3d_error(2087);
constexpr HRESULT D3DERR_NOTFOUND = d3d_error(2150);
constexpr HRESULT D3DERR_MOREDATA = d3d_error(2151);
// While the device is lost it cannot be reset yet; D3DERR_DEVICENOTRESET is the answer that says
// Reset may now be tried.
constexpr HRESULT D3DERR_DEVICELOST = d3d_error(2152);
constexpr HRESULT D3DERR_DEVICENOTRESET = d3d_error(2153);
constexpr HRESULT D3DERR_NOTAVAILABLE = d3d_error(2154);
constexpr HRESULT D3DERR_INVALIDDEVICE = d3d_error(2155);
constexpr HRESULT D3DERR_INVALIDCALL = d3d_error(2156);
// The D3DX helper library shares the facility, so this is built the same way: 2905 is 0xB59,
// giving 0x88760B59.
constexpr HRESULT D3DXERR_INVALIDDATA = d3d_error(2905);
// A general Windows code outside the 0x8876 range, so a test for Direct3D's facility does not
// catch it.
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

// The value callers pass as sdk_version to the Direct3DCreate8 entry.
constexpr uint32_t D3D_SDK_VERSION = 220;

// Formats.
constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
constexpr D3DFORMAT D3DFMT_R8G8B8 = 20;
// Format names list channels from the highest bit down. A pixel here is 0xAARRGGBB, which lies in
// little-endian memory as blue, green, red, alpha.
constexpr D3DFORMAT D3DFMT_A8R8G8B8 = 21;
constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
// Sixteen bits with red in 0xF800, green in 0x07E0 and blue in 0x001F.
constexpr D3DFORMAT D3DFMT_R5G6B5 = 23;
constexpr D3DFORMAT D3DFMT_X1R5G5B5 = 24;
constexpr D3DFORMAT D3DFMT_A1R5G5B5 = 25;
// Four bits per channel, alpha in 0xF000. The model loader asks for this format for its textures.
constexpr D3DFORMAT D3DFMT_A4R4G4B4 = 26;
constexpr D3DFORMAT D3DFMT_R3G3B2 = 27;
constexpr D3DFORMAT D3DFMT_A8 = 28;
constexpr D3DFORMAT D3DFMT_A8R3G3B2 = 29;
constexpr D3DFORMAT D3DFMT_X4R4G4B4 = 30;
// Red sits in the low bits here, the reverse of the A8R8G8B8 order.
constexpr D3DFORMAT D3DFMT_A2B10G10R10 = 31;
constexpr D3DFORMAT D3DFMT_G16R16 = 34;
constexpr D3DFORMAT D3DFMT_A8P8 = 40;
// Pixels are indices into a 256-entry palette, so the data has no colour of its own.
constexpr D3DFORMAT D3DFMT_P8 = 41;
constexpr D3DFORMAT D3DFMT_L8 = 50;
constexpr D3DFORMAT D3DFMT_A8L8 = 51;
constexpr D3DFORMAT D3DFMT_A4L4 = 52;
// From here to A2W10V10U10 the formats hold signed components, used for bump mapping rather than
// colour.
constexpr D3DFORMAT D3DFMT_V8U8 = 60;
constexpr D3DFORMAT D3DFMT_L6V5U5 = 61;
constexpr D3DFORMAT D3DFMT_X8L8V8U8 = 62;
constexpr D3DFORMAT D3DFMT_Q8W8V8U8 = 63;
constexpr D3DFORMAT D3DFMT_V16U16 = 64;
constexpr D3DFORMAT D3DFMT_W11V11U10 = 65;
constexpr D3DFORMAT D3DFMT_A2W10V10U10 = 67;
// The depth formats start here. This one may be locked by the CPU, unlike plain D16 below.
constexpr D3DFORMAT D3DFMT_D16_LOCKABLE = 70;
constexpr D3DFORMAT D3DFMT_D32 = 71;
constexpr D3DFORMAT D3DFMT_D15S1 = 73;
// Depth takes 24 bits and stencil 8. Stencil work needs a format with S bits: this one, D15S1 or
// D24X4S4.
constexpr D3DFORMAT D3DFMT_D24S8 = 75;
constexpr D3DFORMAT D3DFMT_D24X8 = 77;
constexpr D3DFORMAT D3DFMT_D24X4S4 = 79;
constexpr D3DFORMAT D3DFMT_D16 = 80;
constexpr D3DFORMAT D3DFMT_VERTEXDATA = 100;
// Two bytes per index, so the highest vertex it can name is 65535.
constexpr D3DFORMAT D3DFMT_INDEX16 = 101;
constexpr D3DFORMAT D3DFMT_INDEX32 = 102;
// The first character lands in the lowest byte: 'D', 'X', 'T', '1' gives 0x31545844, which reads
// DXT1 in little-endian memory. The casts through uint8_t keep a negative char from sign-extending
// over the other bytes.
constexpr D3DFORMAT d3d_fourcc(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr D3DFORMAT D3DFMT_UYVY = d3d_fourcc('U', 'Y', 'V', 'Y');
constexpr D3DFORMAT D3DFMT_YUY2 = d3d_fourcc('Y', 'U', 'Y', '2');
// Compressed in blocks of 4 by 4 pixels, 8 bytes each for DXT1 and 16 for DXT2 to DXT5, so sizes
// must be worked out per block and not per pixel.
constexpr D3DFORMAT D3DFMT_DXT1 = d3d_fourcc('D', 'X', 'T', '1');
// DXT2 and DXT4 store colour already multiplied by alpha; otherwise they are laid out like DXT3
// and DXT5.
constexpr D3DFORMAT D3DFMT_DXT2 = d3d_fourcc('D', 'X', 'T', '2');
constexpr D3DFORMAT D3DFMT_DXT3 = d3d_fourcc('D', 'X', 'T', '3');
constexpr D3DFORMAT D3DFMT_DXT4 = d3d_fourcc('D', 'X', 'T', '4');
constexpr D3DFORMAT D3DFMT_DXT5 = d3d_fourcc('D', 'X', 'T', '5');

// Device types and behaviour flags.
constexpr uint32_t D3DDEVTYPE_HAL = 1;
constexpr uint32_t D3DDEVTYPE_REF = 2;
constexpr uint32_t D3DDEVTYPE_SW = 3;
// A device is created with exactly one of the three vertex processing modes.
constexpr uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

// Presentation.
constexpr uint32_t D3DSWAPEFFECT_DISCARD = 1;
constexpr uint32_t D3DSWAPEFFECT_FLIP = 2;
// Copying leaves the back buffer's content intact after Present, which the discard effect does not
// promise.
constexpr uint32_t D3DSWAPEFFECT_COPY = 3;
constexpr uint32_t D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 1;
constexpr uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
// Presents without waiting for the vertical retrace. The u suffix keeps the top bit from being
// taken as a sign.
constexpr uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr uint32_t D3DMULTISAMPLE_NONE = 0;

// Resource types and usage, for the format checks.
constexpr uint32_t D3DRTYPE_SURFACE = 1;
constexpr uint32_t D3DRTYPE_TEXTURE = 3;
constexpr uint32_t D3DUSAGE_RENDERTARGET = 1;
constexpr uint32_t D3DUSAGE_DEPTHSTENCIL = 2;
constexpr uint32_t D3DUSAGE_WRITEONLY = 8;
// For buffers rewritten often; it goes with the discard and no-overwrite locks below.
constexpr uint32_t D3DUSAGE_DYNAMIC = 0x200;
constexpr uint32_t D3DPOOL_DEFAULT = 0;
// Managed resources survive a device Reset, while those in the default pool must be released first
// and made again. The model loader puts its mesh buffers here and its textures in the default
// pool.
constexpr uint32_t D3DPOOL_MANAGED = 1;
constexpr uint32_t D3DPOOL_SYSTEMMEM = 2;
constexpr uint32_t D3DLOCK_READONLY = 0x10;
// The old content is given up, so the caller must write again everything it will draw from.
constexpr uint32_t D3DLOCK_DISCARD = 0x2000;
// The caller promises not to touch data already used by pending draws. The usual pattern appends
// with this flag and switches to discard when the buffer is full.
constexpr uint32_t D3DLOCK_NOOVERWRITE = 0x1000;

// Capability bits read by the engine.
constexpr uint32_t D3DPTEXTURECAPS_CUBEMAP = 0x800;
// Shifts bind tighter than |, so version 1.1 gives 0xFFFE0101. Versions of one shader kind share
// the prefix and compare correctly as plain numbers.
constexpr uint32_t d3d_vs_version(uint32_t major, uint32_t minor) { return 0xFFFE0000u | major << 8 | minor; }
constexpr uint32_t d3d_ps_version(uint32_t major, uint32_t minor) { return 0xFFFF0000u | major << 8 | minor; }

// Clear flags.
constexpr uint32_t D3DCLEAR_TARGET = 1;
// The clear flags are bits and may be combined; target with depth is 3.
constexpr uint32_t D3DCLEAR_ZBUFFER = 2;
constexpr uint32_t D3DCLEAR_STENCIL = 4;

// Cursor.
constexpr uint32_t D3DCURSOR_IMMEDIATE_UPDATE = 1;

// Primitive types.
constexpr uint32_t D3DPT_POINTLIST = 1;
// Two vertices per line, so 10 lines take 20.
constexpr uint32_t D3DPT_LINELIST = 2;
// Each line after the first shares a vertex with the one before, so 10 lines take 11.
constexpr uint32_t D3DPT_LINESTRIP = 3;
// Three vertices per triangle, so 10 triangles take 30.
constexpr uint32_t D3DPT_TRIANGLELIST = 4;
// Each triangle after the first adds one vertex, so 10 triangles take 12. The winding alternates,
// which culling allows for.
constexpr uint32_t D3DPT_TRIANGLESTRIP = 5;
constexpr uint32_t D3DPT_TRIANGLEFAN = 6;

// Transform states.
constexpr uint32_t D3DTS_VIEW = 2;
constexpr uint32_t D3DTS_PROJECTION = 3;
// Texture matrices follow one another, so stage 3 uses 16 + 3 = 19.
constexpr uint32_t D3DTS_TEXTURE0 = 16;
constexpr uint32_t D3DTS_WORLD = 256;
// World matrix n for blended vertices. Matrix 0 equals D3DTS_WORLD and matrix 3 is state 259.
constexpr uint32_t d3d_ts_world(uint32_t n) { return 256 + n; }

// Render states (the ones the engine and its fixed pipeline use).
constexpr uint32_t D3DRS_ZENABLE = 7;
constexpr uint32_t D3DRS_FILLMODE = 8;
constexpr uint32_t D3DRS_SHADEMODE = 9;
constexpr uint32_t D3DRS_ZWRITEENABLE = 14;
// When set, a pixel is dropped unless its alpha passes D3DRS_ALPHAFUNC against D3DRS_ALPHAREF.
constexpr uint32_t D3DRS_ALPHATESTENABLE = 15;
constexpr uint32_t D3DRS_LASTPIXEL = 16;
// Takes a D3DBLEND_* factor and matters while D3DRS_ALPHABLENDENABLE is on.
constexpr uint32_t D3DRS_SRCBLEND = 19;
constexpr uint32_t D3DRS_DESTBLEND = 20;
constexpr uint32_t D3DRS_CULLMODE = 22;
constexpr uint32_t D3DRS_ZFUNC = 23;
constexpr uint32_t D3DRS_ALPHAREF = 24;
constexpr uint32_t D3DRS_ALPHAFUNC = 25;
constexpr uint32_t D3DRS_DITHERENABLE = 26;
constexpr uint32_t D3DRS_ALPHABLENDENABLE = 27;
constexpr uint32_t D3DRS_FOGENABLE = 28;
constexpr uint32_t D3DRS_SPECULARENABLE = 29;
constexpr uint32_t D3DRS_FOGCOLOR = 34;
constexpr uint32_t D3DRS_FOGTABLEMODE = 35;
// Start, end and density are floats passed as their raw bits: 1.0f goes in as 0x3F800000.
// Converting the number instead of copying its bits would give a wrong value.
constexpr uint32_t D3DRS_FOGSTART = 36;
constexpr uint32_t D3DRS_FOGEND = 37;
constexpr uint32_t D3DRS_FOGDENSITY = 38;
constexpr uint32_t D3DRS_ZBIAS = 47;
constexpr uint32_t D3DRS_STENCILENABLE = 52;
// The three operations cover a failed stencil test, a passed stencil test with failed depth, and
// both passed.
constexpr uint32_t D3DRS_STENCILFAIL = 53;
constexpr uint32_t D3DRS_STENCILZFAIL = 54;
constexpr uint32_t D3DRS_STENCILPASS = 55;
constexpr uint32_t D3DRS_STENCILFUNC = 56;
constexpr uint32_t D3DRS_STENCILREF = 57;
// This mask applies to the reference and the stored value before they are compared; the write mask
// limits which bits are changed.
constexpr uint32_t D3DRS_STENCILMASK = 58;
constexpr uint32_t D3DRS_STENCILWRITEMASK = 59;
constexpr uint32_t D3DRS_TEXTUREFACTOR = 60;
constexpr uint32_t D3DRS_LIGHTING = 137;
constexpr uint32_t D3DRS_AMBIENT = 139;
constexpr uint32_t D3DRS_FOGVERTEXMODE = 140;
constexpr uint32_t D3DRS_COLORVERTEX = 141;
constexpr uint32_t D3DRS_LOCALVIEWER = 142;
// Needed when the world matrix scales, since scaled normals would change the lighting brightness.
constexpr uint32_t D3DRS_NORMALIZENORMALS = 143;
// The four source states choose between the material and a vertex colour, with values from
// D3DMCS_*.
constexpr uint32_t D3DRS_DIFFUSEMATERIALSOURCE = 145;
constexpr uint32_t D3DRS_SPECULARMATERIALSOURCE = 146;
constexpr uint32_t D3DRS_AMBIENTMATERIALSOURCE = 147;
constexpr uint32_t D3DRS_EMISSIVEMATERIALSOURCE = 148;
constexpr uint32_t D3DRS_VERTEXBLEND = 151;
// A float passed as raw bits, like the fog distances.
constexpr uint32_t D3DRS_POINTSIZE = 154;
constexpr uint32_t D3DRS_COLORWRITEENABLE = 168;
constexpr uint32_t D3DRS_TWEENFACTOR = 170;
constexpr uint32_t D3DRS_BLENDOP = 171;
constexpr uint32_t D3DRS_MAX = 256;  // size of the state arrays

constexpr uint32_t D3DZB_FALSE = 0, D3DZB_TRUE = 1;
constexpr uint32_t D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3;
constexpr uint32_t D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2;
// The name says which winding is removed, not which is kept: D3DCULL_CCW drops counter-clockwise
// faces.
constexpr uint32_t D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3;
// Shared by the depth, alpha and stencil tests, with the new value on the left: LESSEQUAL passes
// when the new depth is not greater than the stored one.
constexpr uint32_t D3DCMP_NEVER = 1, D3DCMP_LESS = 2, D3DCMP_EQUAL = 3, D3DCMP_LESSEQUAL = 4,
                   D3DCMP_GREATER = 5, D3DCMP_NOTEQUAL = 6, D3DCMP_GREATEREQUAL = 7, D3DCMP_ALWAYS = 8;
// Ordinary transparency pairs SRCALPHA with INVSRCALPHA: at alpha 0.25 the result is a quarter
// source and three quarters destination.
constexpr uint32_t D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCCOLOR = 3, D3DBLEND_INVSRCCOLOR = 4,
                   D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6, D3DBLEND_DESTALPHA = 7,
                   D3DBLEND_INVDESTALPHA = 8, D3DBLEND_DESTCOLOR = 9, D3DBLEND_INVDESTCOLOR = 10,
                   D3DBLEND_SRCALPHASAT = 11;
// SUBTRACT takes the destination from the source; REVSUBTRACT takes the source from the
// destination.
constexpr uint32_t D3DBLENDOP_ADD = 1, D3DBLENDOP_SUBTRACT = 2, D3DBLENDOP_REVSUBTRACT = 3,
                   D3DBLENDOP_MIN = 4, D3DBLENDOP_MAX = 5;
// LINEAR works from the fog start and end, while both exponential modes work from the density.
constexpr uint32_t D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3;
constexpr uint32_t D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2;
constexpr uint32_t D3DVBF_DISABLE = 0, D3DVBF_TWEENING = 255;
// The SAT forms stop at the limits and the others wrap: with 8 stencil bits, INCRSAT keeps 255 and
// INCR turns it into 0.
constexpr uint32_t D3DSTENCILOP_KEEP = 1, D3DSTENCILOP_ZERO = 2, D3DSTENCILOP_REPLACE = 3,
                   D3DSTENCILOP_INCRSAT = 4, D3DSTENCILOP_DECRSAT = 5, D3DSTENCILOP_INVERT = 6,
                   D3DSTENCILOP_INCR = 7, D3DSTENCILOP_DECR = 8;

// Texture stage states.
constexpr uint32_t D3DTSS_COLOROP = 1;
constexpr uint32_t D3DTSS_COLORARG1 = 2;
constexpr uint32_t D3DTSS_COLORARG2 = 3;
constexpr uint32_t D3DTSS_ALPHAOP = 4;
constexpr uint32_t D3DTSS_ALPHAARG1 = 5;
constexpr uint32_t D3DTSS_ALPHAARG2 = 6;
// Chooses which of the vertex's coordinate sets the stage reads, so two stages can share one set.
constexpr uint32_t D3DTSS_TEXCOORDINDEX = 11;
constexpr uint32_t D3DTSS_ADDRESSU = 13;
constexpr uint32_t D3DTSS_ADDRESSV = 14;
constexpr uint32_t D3DTSS_BORDERCOLOR = 15;
constexpr uint32_t D3DTSS_MAGFILTER = 16;
constexpr uint32_t D3DTSS_MINFILTER = 17;
// D3DTEXF_NONE here turns mipmapping off, so just one level is sampled.
constexpr uint32_t D3DTSS_MIPFILTER = 18;
// A float passed as raw bits.
constexpr uint32_t D3DTSS_MIPMAPLODBIAS = 19;
constexpr uint32_t D3DTSS_MAXMIPLEVEL = 20;
constexpr uint32_t D3DTSS_MAXANISOTROPY = 21;
constexpr uint32_t D3DTSS_TEXTURETRANSFORMFLAGS = 24;
constexpr uint32_t D3DTSS_COLORARG0 = 26;
constexpr uint32_t D3DTSS_ALPHAARG0 = 27;
constexpr uint32_t D3DTSS_RESULTARG = 28;
// The second dimension of the array that d3d_default_stage_states fills, so each stage type above
// must stay below it.
constexpr uint32_t D3DTSS_MAX = 32;
constexpr uint32_t D3DTTFF_DISABLE = 0, D3DTTFF_COUNT2 = 2;
// A stage whose colour operation is DISABLE ends the chain, and later stages have no effect.
// MODULATE multiplies its arguments: 0.5 by 0.5 gives 0.25.
constexpr uint32_t D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4;
// CURRENT is the result of the stage before; in stage 0 it means the diffuse colour.
constexpr uint32_t D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2, D3DTEXF_ANISOTROPIC = 3;
constexpr uint32_t D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3, D3DTADDRESS_BORDER = 4;
// The first dimension of the same stage state array; stages run from 0 to 7.
constexpr uint32_t D3D_MAX_STAGES = 8;

// Flexible vertex format bits.
constexpr uint32_t D3DFVF_POSITION_MASK = 0x00e;
// The position values are a code within D3DFVF_POSITION_MASK, not separate flags: XYZB1 (6) has
// the bits of both XYZ (2) and XYZRHW (4). Apply the mask first and then compare for equality.
constexpr uint32_t D3DFVF_XYZ = 0x002;
// The position is already in screen space, four floats, and skips transform and lighting.
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
// Position plus one blend weight, 16 bytes. Each further B step adds four, so XYZB4 takes 28.
constexpr uint32_t D3DFVF_XYZB1 = 0x006;
constexpr uint32_t D3DFVF_XYZB2 = 0x008;
constexpr uint32_t D3DFVF_XYZB3 = 0x00a;
constexpr uint32_t D3DFVF_XYZB4 = 0x00c;
constexpr uint32_t D3DFVF_XYZB5 = 0x00e;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_PSIZE = 0x020;
// One packed D3DCOLOR, so 4 bytes and not four floats.
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_SPECULAR = 0x080;
// The texture coordinate sets are a count and not flags: 0x200 >> 8 is 2 sets, and TEX1 | TEX2
// would mean 3.
constexpr uint32_t D3DFVF_TEXCOUNT_SHIFT = 8;
// With the usual two floats per set, XYZ | NORMAL | TEX1 makes a vertex of 12 + 12 + 8 = 32 bytes.
constexpr uint32_t D3DFVF_TEX1 = 0x100;
constexpr uint32_t D3DFVF_TEX2 = 0x200;
// The last blend value holds four byte-sized matrix indices instead of a float weight, so XYZB4
// with this bit has three weights and the indices.
constexpr uint32_t D3DFVF_LASTBETA_UBYTE4 = 0x1000;
// Bytes of one vertex of the format.
uint32_t d3d_fvf_size(uint32_t fvf);
// Vertices drawn by count primitives of the type.
uint32_t d3d_vertex_count(uint32_t type, uint32_t count);

// A new device's states.
void d3d_default_render_states(uint32_t (&rs)[256], bool depth_buffer);
// Both functions take references to whole arrays, so an array of another size does not compile.
void d3d_default_stage_states(uint32_t (&ts)[8][32]);

// Lights.
constexpr uint32_t D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3;

// Records.
struct D3DCOLORVALUE {
    // Floats with red first, unlike the packed D3DCOLOR, which has alpha in its top byte.
    float r, g, b, a;
};
struct D3DVECTOR {
    float x, y, z;
};
struct D3DMATRIX {
    // Direct3D multiplies row vectors from the left, so the translation lies in m[3][0] to
    // m[3][2].
    float m[4][4];
};
struct D3DVIEWPORT8 {
    uint32_t X, Y, Width, Height;
    float MinZ, MaxZ;
};
struct D3DRECT {
    // The right and bottom edges are exclusive, so the width is x2 - x1.
    int32_t x1, y1, x2, y2;
};
struct D3DMATERIAL8 {
    // Ambient comes before Specular here but after it in D3DLIGHT8, so the two must be copied by
    // name and not by position.
    D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
    float Power;
};
struct D3DLIGHT8 {
    uint32_t Type;
    D3DCOLORVALUE Diffuse, Specular, Ambient;
    D3DVECTOR Position, Direction;
    // Brightness falls as 1 / (A0 + A1*d + A2*d*d): with 1, 0.5 and 0 at distance 2 it is one
    // half. Theta and Phi are the full inner and outer cone angles of a spot light, in radians.
    float Range, Falloff, Attenuation0, Attenuation1, Attenuation2, Theta, Phi;
};
struct D3DDISPLAYMODE {
    uint32_t Width, Height, RefreshRate;
    D3DFORMAT Format;
};
struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
    uint32_t DriverVersionLowPart;
    uint32_t DriverVersionHighPart;
    uint32_t VendorId, DeviceId, SubSysId, Revision;
    uint8_t DeviceIdentifier[16];
    uint32_t WHQLLevel;
};
struct D3DPRESENT_PARAMETERS {
    uint32_t BackBufferWidth;
    uint32_t BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    uint32_t BackBufferCount;
    uint32_t MultiSampleType;
    uint32_t SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    // AutoDepthStencilFormat matters when this is set; otherwise the program makes its own depth
    // surface.
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    uint32_t Flags;
    uint32_t FullScreen_RefreshRateInHz;
    uint32_t FullScreen_PresentationInterval;
};

// The device capability record (212 bytes).
struct D3DCAPS8 {
    uint32_t DeviceType, AdapterOrdinal;
    uint32_t Caps, Caps2, Caps3, PresentationIntervals;
    uint32_t CursorCaps, DevCaps, PrimitiveMiscCaps, RasterCaps, ZCmpCaps;
    uint32_t SrcBlendCaps, DestBlendCaps, AlphaCmpCaps, ShadeCaps;
    uint32_t TextureCaps, TextureFilterCaps, CubeTextureFilterCaps, VolumeTextureFilterCaps;
    uint32_t TextureAddressCaps, VolumeTextureAddressCaps, LineCaps;
    uint32_t MaxTextureWidth, MaxTextureHeight, MaxVolumeExtent;
    uint32_t MaxTextureRepeat, MaxTextureAspectRatio, MaxAnisotropy;
    float MaxVertexW;
    float GuardBandLeft, GuardBandTop, GuardBandRight, GuardBandBottom;
    float ExtentsAdjust;
    uint32_t StencilCaps, FVFCaps, TextureOpCaps;
    uint32_t MaxTextureBlendStages, MaxSimultaneousTextures;
    uint32_t VertexProcessingCaps, MaxActiveLights, MaxUserClipPlanes;
    uint32_t MaxVertexBlendMatrices, MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    uint32_t MaxPrimitiveCount, MaxVertexIndex, MaxStreams, MaxStreamStride;
    // Compare with d3d_vs_version(1, 1), or the pixel version with d3d_ps_version, to learn
    // whether such shaders can run.
    uint32_t VertexShaderVersion, MaxVertexShaderConst;
    uint32_t PixelShaderVersion;
    float MaxPixelShaderValue;
};
// The record is 53 fields of four bytes, and 53 * 4 = 212. A field added or dropped stops the
// build.
static_assert(sizeof(D3DCAPS8) == 212);

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    uint32_t Type, Usage, Pool, Size, MultiSampleType, Width, Height;
};
struct D3DLOCKED_RECT {
    // Bytes from one row to the next, which may exceed the row's own size: 256 pixels of A4R4G4B4
    // need 512 bytes, yet the next row starts at Pitch. Code must step by Pitch.
    int32_t Pitch;
    void* pBits;
};

// Reference-counted objects: AddRef/Release as in COM; Release at 0 deletes.
class ID3DUnknown {
public:
    ID3DUnknown() = default;
    // Copying is barred because a count belongs to one object and its own holders.
    ID3DUnknown(const ID3DUnknown&) = delete;
    ID3DUnknown& operator=(const ID3DUnknown&) = delete;
    uint32_t AddRef() { return ++refs_; }
    // Keeps the new count in a local, because refs_ is gone once the object has deleted itself.
    // The count is a plain integer, so threads sharing an object need their own locking.
    uint32_t Release()
    {
        uint32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }

protected:
    // Protected, so outside code cannot delete an object past its count; virtual, so Release
    // destroys the backend's real class.
    virtual ~ID3DUnknown() = default;

private:
    // The creator holds the first reference and must match it with one Release.
    uint32_t refs_ = 1;
};

class IDirect3DDevice8;

// Device resources. Textures, vertex and index buffers derive from IDirect3DResource8; each
// backend makes its own kinds, and the device accepts only its own.
class IDirect3DResource8 : public ID3DUnknown {
public:
    virtual uint32_t GetType() const = 0;  // D3DRTYPE_*
};

// A plain memory surface (the cursor image; texture levels are read through the same shape).
class IDirect3DSurface8 : public IDirect3DResource8 {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
    // Ends the access begun by LockRect; pBits must not be used afterwards.
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture8 : public IDirect3DResource8 {
public:
    virtual uint32_t GetLevelCount() = 0;
};

class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
public:
    // Level 0 is the largest, and each further level halves both sides down to 1.
    virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
    // rect null: the whole level.
    virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
    virtual HRESULT UnlockRect(uint32_t level) = 0;
    // The level as a surface (retained), for render targets.
    virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** out) = 0;
};

constexpr uint32_t D3DRTYPE_VERTEXBUFFER = 6;
constexpr uint32_t D3DRTYPE_INDEXBUFFER = 7;

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    uint32_t Type, Usage, Pool, Size, FVF;
};
struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    uint32_t Type, Usage, Pool, Size;
};

class IDirect3DVertexBuffer8 : public IDirect3DResource8 {
public:
    // size 0 locks to the end of the buffer.
    virtual HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
    // The pointer from Lock is no longer valid after this call.
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer8 : public IDirect3DResource8 {
public:
    virtual HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3DDevice8 : public ID3DUnknown {
public:
    // Answers whether the device can draw: D3DERR_DEVICELOST means wait, D3DERR_DEVICENOTRESET
    // means call Reset.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual uint32_t GetAvailableTextureMem() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    // Resources in the default pool must be released before the call and rebuilt after it, along
    // with the device states.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pp) = 0;
    virtual HRESULT Present(const RECT* src, const RECT* dst, HWND override_wnd, const void* dirty) = 0;

    // length is in bytes: 100 vertices of 32 bytes need 3200.
    virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                       IDirect3DVertexBuffer8** out) = 0;
    // format D3DFMT_INDEX16 or D3DFMT_INDEX32.
    virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, uint32_t pool,
                                      IDirect3DIndexBuffer8** out) = 0;
    virtual HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                       IDirect3DSurface8** out) = 0;
    virtual HRESULT SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface8* image) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    virtual BOOL ShowCursor(BOOL show) = 0;  // returns the previous visibility

    // Drawing belongs between BeginScene and EndScene, and Present comes after EndScene.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // A count of 0 with null rects clears the whole viewport; z and stencil matter when their
    // flags are given.
    virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                          uint32_t stencil) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT8* vp) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT8* vp) = 0;
    virtual HRESULT SetTransform(uint32_t state, const D3DMATRIX* m) = 0;
    virtual HRESULT GetTransform(uint32_t state, D3DMATRIX* m) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL8* mat) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* mat) = 0;
    virtual HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) = 0;
    virtual HRESULT GetLight(uint32_t index, D3DLIGHT8* light) = 0;
    // Separate from SetLight: a light's values can be set while it is off, and it stays dark until
    // enabled.
    virtual HRESULT LightEnable(uint32_t index, BOOL enable) = 0;
    virtual HRESULT GetLightEnable(uint32_t index, BOOL* enable) = 0;
    // value is a raw 32-bit word, so float states need their bits copied in.
    virtual HRESULT SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual HRESULT GetRenderState(uint32_t state, uint32_t* value) = 0;
    virtual HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual HRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) = 0;
    virtual HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture8* tex) = 0;
    // Fixed pipeline: the handle is a vertex format (D3DFVF_*).
    virtual HRESULT SetVertexShader(uint32_t handle) = 0;
    virtual HRESULT GetVertexShader(uint32_t* handle) = 0;
    // stride is the byte size of one vertex and has to agree with the vertex format in use.
    virtual HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* vb, uint32_t stride) = 0;
    // base_vertex is added to each index: with base 100, index 5 fetches vertex 105.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* ib, uint32_t base_vertex) = 0;
    // Draws from the caller's memory instead of a buffer. count is in primitives, as for the
    // indexed call.
    virtual HRESULT DrawPrimitiveUP(uint32_t type, uint32_t count, const void* data, uint32_t stride) = 0;
    // min_index and num_vertices state the range of vertices used, and start_index is a position
    // in the index buffer: two listed triangles from 6 read indices 6 to 11.
    virtual HRESULT DrawIndexedPrimitive(uint32_t type, uint32_t min_index, uint32_t num_vertices,
                                         uint32_t start_index, uint32_t count) = 0;

    // Textures, render targets and shaders.
    // levels 0: a full chain; usage D3DUSAGE_RENDERTARGET makes a target in the default pool.
    virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  D3DFORMAT format, uint32_t pool, IDirect3DTexture8** out) = 0;
    virtual HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture8** out) = 0;  // retained, may be null
    virtual HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                              uint32_t multisample, IDirect3DSurface8** out) = 0;
    // target null keeps the current one; depth null draws without depth.
    virtual HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) = 0;
    virtual HRESULT GetRenderTarget(IDirect3DSurface8** out) = 0;  // retained
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** out) = 0;  // retained
    // Declaration: D3DVSD tokens of stream 0; function: assembled vs.1.1 tokens.
    virtual HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                                       uint32_t usage) = 0;
    virtual HRESULT DeleteVertexShader(uint32_t handle) = 0;
    // count is in registers of four floats, so a 4 by 4 matrix takes 4.
    virtual HRESULT SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) = 0;
    virtual HRESULT CreatePixelShader(const uint32_t* function, uint32_t* handle) = 0;
    virtual HRESULT DeletePixelShader(uint32_t handle) = 0;
    virtual HRESULT SetPixelShader(uint32_t handle) = 0;  // 0: none
    virtual HRESULT GetPixelShader(uint32_t* handle) = 0;
    virtual HRESULT SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) = 0;
};

class IDirect3D8 : public ID3DUnknown {
public:
    virtual uint32_t GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER8* id) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
    // mode runs from 0 to GetAdapterModeCount - 1.
    virtual HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CheckDeviceFormat(uint32_t adapter, uint32_t type, D3DFORMAT adapter_format, uint32_t usage,
                                      uint32_t rtype, D3DFORMAT check_format) = 0;
    // Asks whether a depth format works together with a render target format, which
    // CheckDeviceFormat on each alone does not tell.
    virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t type, D3DFORMAT adapter_format,
                                           D3DFORMAT target_format, D3DFORMAT depth_format) = 0;
    virtual HRESULT GetDeviceCaps(uint32_t adapter, uint32_t type, D3DCAPS8* caps) = 0;
    virtual HRESULT CreateDevice(uint32_t adapter, uint32_t type, HWND focus, uint32_t behaviour,
                                 D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out) = 0;
};

// The Direct3D library, loaded by name at run time.
using Direct3DCreate8Fn = IDirect3D8* (*)(uint32_t sdk_version);
// Declared without its members, so callers can hold and pass a pointer but not look inside.
struct D3D8Module;
// Null when the library cannot be loaded.
D3D8Module* d3d8_load_module(const char* name);
// Null when the module has no such entry.
Direct3DCreate8Fn d3d8_module_proc(D3D8Module* module, const char* name);
// Entries looked up in the module must not be called after this, so objects made through them are
// released first.
void d3d8_free_module(D3D8Module* module);
// Tests replace the library: loadable false fails the load, a null create fails the lookup.
// d3d8_restore_module brings back the OpenGL implementation.
void d3d8_override_module(bool loadable, Direct3DCreate8Fn create);
void d3d8_restore_module();
