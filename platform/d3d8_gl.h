// The Direct3D 8 stand-in over OpenGL (compatibility profile) in an SDL window.
#pragma once

#include "platform/d3d8.h"

// Direct3DCreate8 of the OpenGL implementation: one adapter, the desktop display.
IDirect3D8* d3d8_gl_create(uint32_t sdk_version);

// Test hooks of an OpenGL device: a lost device fails Present until it is reset; read_back
// copies a rectangle of the back buffer (top-left origin) as ARGB.
void d3d8_gl_set_lost(IDirect3DDevice8* device, bool lost);
// Off: indexed draws decode their vertices as where buffer objects are missing (comparisons).
void d3d8_gl_set_buffer_objects(IDirect3DDevice8* device, bool on);
// Buffer-object uploads so far.
uint32_t d3d8_gl_buffer_uploads(IDirect3DDevice8* device);
HRESULT d3d8_gl_read_back(IDirect3DDevice8* device, int x, int y, int w, int h, uint32_t* argb);
