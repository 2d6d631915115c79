// The 3D object layer's one global state, shared by its source files.
#pragma once

#include <cstdint>

#include "view3d/d3obj.h"

struct d3obj_state {
    struct Layer {
        d3obj* head = nullptr;
        d3obj* tail = nullptr;
        int count = 0;
        d3obj_cmp cmp = nullptr;
    };
    int mode = 0;
    int tex_format = 26;
    int filter = 3;
    CTex* default_tex = nullptr;
    CMaterial* material = nullptr;
    CCam* default_cam = nullptr;
    CCam* cam = nullptr;
    CCam* saved_cam = nullptr;
    CLight* light = nullptr;
    float light_level = 0;
    float sun[4] = {0, 0, 0, 0};
    float view_dist = 0;
    ColorF clear_colour{0, 0, 0, 0};
    ColorF fog_colour{0, 0, 0, 0};
    CVShader* default_shader = nullptr;
    CVShader* shaders[D3OBJ_SHADERS] = {};
    CPrim3D* quad = nullptr;
    CPrim3D* circle = nullptr;
    CPrim3D* line = nullptr;
    CPrim* screen_quad = nullptr;
    Layer layers[D3OBJ_LAYERS];
    d3obj_cmp cur_cmp = nullptr;
    int draw_order[256] = {};
    uint32_t clock_ms = 0;
    uint32_t frame_ms = 0;
    uint32_t last_tick = 0;
    uint8_t paused = 0;
    Matrix tex_bias;
    CFont* font = nullptr;
    char debug[1024] = "";
};

extern d3obj_state g_d3;

// False after one "!d3obj: ... not found" line when the file cannot be opened.
bool d3obj_file_present(const char* path);
