// Weapon models: the model files by weapon type and number, their loading as 3D objects with
// their mount points, and the rotating previews that model sprites draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/cbase.h"

class CCam;
class CLight;
class d3obj;

enum weapon_type {
    WEAPON_SHIP = 1,
    WEAPON_AIRCRAFT,
    WEAPON_LAND,
    WEAPON_SUB,
    WEAPON_BOMB,
    WEAPON_SUB_MOORED,
};

// The model file of a type 1-6 and number (0-999, bombs 0-99) under arms/; false (out empty)
// outside those ranges.
bool arms_model_path(int type, int number, char* out, size_t size);
// The model class the object of that type and number gets.
int arms_model_class(int type, int number);
// A weapon model as a 3D object with its mount points: layer 0 for bombs and previews, else
// that of the 3D mode. Null when refused (logged) or when arms/arms.dat cannot be read (fatal).
d3obj* arms_load(int type, int number, float scale, uint32_t flags, bool preview = false);

// One preview: the model turning or swinging in a screen rectangle, with its own camera and
// light. Made with one reference; Release disposes of it.
class arms_view : public CBase {
public:
    arms_view();
    // Loads on a change of type or number and draws one frame into (x, y, w, h); type 0 or a
    // number below 1 drops what is loaded and draws nothing.
    void draw(int type, int number, int x, int y, int w, int h);
    d3obj* model() const { return model_; }
    CCam* camera() const { return cam_; }
    CLight* light() const { return light_; }
    int type() const { return type_; }
    int number() const { return number_; }

protected:
    ~arms_view() override;

private:
    void drop();
    d3obj* model_ = nullptr;
    CCam* cam_ = nullptr;
    CLight* light_ = nullptr;
    int type_ = 0;
    int number_ = 0;
    bool failed_ = false;   // the model could not be made: nothing until type or number change
};

// The holder list's registry callback (kind 1 head, 2 tail, 3 both).
void arms_view_list_hook(CBase* head, CBase* tail, int kind);
// The first holder of the list, in creation order.
arms_view* arms_view_first();

// What a model sprite calls.
arms_view* arms_view_make();
void arms_view_draw(arms_view* v, int weapon_type, int model_no, int x, int y, int w, int h);
void arms_view_release(arms_view* v);

// Releases the device objects of every preview; they reload at their next draw.
void arms_view_release_all();
