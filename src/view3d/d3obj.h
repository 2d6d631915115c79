// The 3D object layer: one global scene state (modes, clock, camera, light, fog, shaders,
// shared primitives, 20 draw layers) and the one object type every 3D view builds from.
#pragma once

#include <cstdint>

#include "engine/emath.h"
#include "platform/win.h"

// Joins two roles in the class d3obj: its static methods run the scene as a whole, and its
// instances are the things drawn in it. init comes before the other calls and set_mode before a
// mode's frames; a frame then goes through begin_frame, the drawing and end_frame. An instance
// carries its kind, flags, matrices, model and textures, along with the links that chain it into a
// draw layer and, separately, into the pick list. The smaller records carry primitive shapes,
// extension data, shader constants and render targets.
class C3D;
class CCam;
class CFont;
class CLight;
class CLwo;
class CMatList;
class CMaterial;
class CModel;
class CPrim;
class CPrim3D;
class CTex;
class CVShader;

// The layer's source compares modes as plain numbers, 2 for the battle's messages and 0 for no
// mode, so these values must not be renumbered.
enum d3obj_mode { D3OBJ_MODE_NONE = 0, D3OBJ_MODE_MAP = 1, D3OBJ_MODE_BATTLE = 2 };

// Values run on from 1, giving D3OBJ_PRM_PLANE 7 and D3OBJ_PRM2 12. Comments below refer to kinds
// by number, so new ones belong at the end.
enum d3obj_kind {
    D3OBJ_LWO = 1,
    D3OBJ_OMO,
    D3OBJ_PLANE,
    D3OBJ_BOX,
    D3OBJ_COLUMN,
    D3OBJ_SPHERE,
    D3OBJ_PRM_PLANE,
    D3OBJ_PRM_CIRCLE,
    D3OBJ_PRM_LINE,
    D3OBJ_WEAT,
    D3OBJ_EFF,
    D3OBJ_PRM2,
};

// 0 never linked; 15 the pick list.
constexpr int D3OBJ_LAYERS = 20;
// This entry is chained through pick_next and pick_prev, not next and prev, so a loop over all
// layers has to treat it apart.
constexpr int D3OBJ_PICK_LAYER = 15;
// The count covers slot 0, which has no effect file, and eight numbered files. Raising it also
// needs another entry in the hook table in d3obj::init.
constexpr int D3OBJ_SHADERS = 9;

// Object flags; the frame passes OR the same bits into a draw.
enum : uint32_t {
    D3F_CULL_VIEW = 0x1,
    D3F_CULL_BEHIND = 0x2,
    D3F_CULL_FOG = 0x4,
    D3F_FOG_ON = 0x10,
    D3F_FOG_OFF = 0x20,
    D3F_MIRROR = 0x40,
    D3F_MODEL_BMP = 0x80,
    D3F_NO_TEXTURE = 0x100,
    D3F_BLACK = 0x200,
    D3F_WHITE = 0x400,
    D3F_PLANAR_SHADOW = 0x800,
    D3F_SHADOW_TEX = 0x1000,
    D3F_BILLBOARD = 0x4000,
    D3F_SHARED = 0x8000,
    D3F_NO_CULL = 0x10000,
    D3F_FULL_BRIGHT = 0x20000,
    D3F_WAKE = 0x40000,
    D3F_SHARE_FILE = 0x80000,
    D3F_PICKABLE = 0x100000,
    D3F_DEPTH_WRITE = 0x200000,
    D3F_NO_SHADOW_TEX = 0x400000,
    // load_tex takes the mip count from the configuration when this is set, and otherwise passes
    // 1.
    D3F_MIPMAP = 0x1000000,
    // Makes load_tex start from A4R4G4B4 whatever format is configured; a bitmap may then still
    // change to a 16-bit format with more colour bits.
    D3F_TEX16 = 0x2000000,
    D3F_WRAP0 = 0x10000000,
    D3F_WRAP1 = 0x20000000,
    D3F_BRIGHT_LAYER = 0x40000000,
    // The top bit fits only because the enum is based on uint32_t; keep masks unsigned too.
    D3F_SPECIAL = 0x80000000,
};

// Link-state bits.
enum : uint8_t { D3L_IN_LAYER = 1, D3L_IN_PICK = 2, D3L_WANTS_PICK = 4, D3L_NO_MODEL = 8 };

// Primitive record of kinds 7, 8, 9 and 12.
struct d3obj_prm {
    Vector3 p1{0, 0, 0};
    Vector3 p2{0, 0, 0};
    // The default covers the whole texture, from (0, 0) to (1, 1).
    float uv[4] = {0, 0, 1, 1};
    float size[2] = {1, 1};
    uint8_t outline = 0;
    float arc_start = 0, arc_end = 0;
};

class d3obj;

// Extension record of kinds 1, 2 and 11.
struct d3obj_ext {
    int effect_kind = 0;
    uint32_t mount_flags = 0;
    Vector3 mount_a[40]{};
    Vector3 mount_b[40]{};
    d3obj* bombs[10]{};
    Matrix action[10];
    float times[10]{};
    float values[10]{};
    int sound = 0;
    int action_code = 0;
    int action_counter = 0;
    int action_count = 0;
    d3obj_ext();
    ~d3obj_ext();
    // Copying is barred because two records would then hold the same bombs pointers, each with its
    // own destructor to run.
    d3obj_ext(const d3obj_ext&) = delete;
    d3obj_ext& operator=(const d3obj_ext&) = delete;
    void free_bombs();
};

// Shader constant record handed to a mesh shader's constant callback.
struct d3obj_vsc {
    CLwo* model;
    float time;
    CVShader* shader;
    int reserved;
    CCam* camera;
    CMaterial* material;
    float light_level;
    CLight* light;
    int lit;
    Matrix* bones;
    int bone_count;
    float uv_offset[2];
    float view_dist;
};

using d3obj_cmp = bool (*)(CCam* cam, d3obj* a, d3obj* b);

class CVertices;
class CIndices;

// The render targets of a 3D mode; a target that could not be made stays none.
struct d3obj_rtset {
    CTex* aa[1] = {};
    // While aa has a single entry, 0 is the only valid index.
    uint8_t aa_index = 0;
    CTex* reflect = nullptr;
    CVertices* water_vb = nullptr;
    CIndices* water_ib = nullptr;
    CTex* shadow = nullptr;
    CCam* shadow_cam = nullptr;
    CTex* shadow_mask = nullptr;
};

// A textured rectangle of the screen, turned about the screen origin.
struct d3obj_tex_rect {
    CTex* tex;
    int blend;
    float x, y, w, h;
    float r, g, b, a;
    float angle;
    int outline;
    float u, v, du, dv;
};

class d3obj {
public:
    // ---- the layer ----
    static void init();
    static void uninit();
    static bool initialized();
    static void set_mode(int mode, uint32_t passes);
    static void put_mode(int mode);
    static int get_mode();
    static void end_mode();

    static LRESULT wnd_hook(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    // With real 0 this reads the 3D clock, which stands still while paused; any other value reads
    // timeGetTime, which runs on.
    static float time_sec(int real);
    static float frame_sec();
    static int add_time(float seconds);
    static uint8_t pause(int n);
    // The 3D clock in milliseconds.
    static uint32_t clock_ms();
    // Set by WM_USER + 1.
    static bool user1_flag();

    static void set_camera(CCam* cam);
    static CCam* get_camera();
    static void set_perspective(float fov, float aspect, float zn, float zf);
    static void look_at(float ex, float ey, float ez, float tx, float ty, float tz);
    static float cam_dist(float x, float y, float z, int flat);
    // The result is written to out, and out is also returned, so the call can stand inside an
    // expression; out must not be null.
    static Vector3* project(Vector3* out, const Vector3& point);
    static Vector3* unproject(Vector3* out, const Vector3& screen);
    static void set_light(CLight* light);
    static CLight* get_light();
    static void set_sun_pos(float x, float y, float z);
    // Points into the global state, not at a copy: the next set_sun_pos changes what the caller
    // sees. The array has four entries, the last set to 1.
    static const float* get_sun_pos();
    static void set_light_level(float level);
    static float get_light_level();
    static void set_fog(float start, float end, float r, float g, float b, float a);
    static ColorF* get_fog_color(ColorF* out);
    static void set_view_dist(float d);
    static float get_view_dist();

    static void begin_frame(float r, float g, float b, float a);
    static void end_frame();
    static void draw_all(uint32_t passes, int reuse);
    // ---- frame passes ----
    static void create_rtset(uint32_t passes);
    static void free_rtset();
    static const d3obj_rtset& rtset();
    static CTex* shadow_view(float x, float y, float z, Matrix* view, Matrix* proj);
    static void begin_aa(uint32_t passes, int reuse);
    static void end_aa(uint32_t passes, int reuse);
    static void draw_water(CTex* tex, int blend, const ColorF& colour, int strong);
    static int draw_screen_quad(CTex* tex, int blend, const Vector2* corners, const ColorF* colours, int outline,
                                const Vector2* uv);
    static void draw_tex_rect(const d3obj_tex_rect& r);
    static void vs_begin();
    static void vs_end();

    static CTex* load_tex(const char* path, uint32_t colour_key, uint32_t flags, uint32_t pool);
    static CTex* create_rt(int width, int height, int levels);
    // The configured format. A given texture may differ, since load_tex and create_rt replace
    // formats that do not suit the image or the target.
    static int texture_format();
    static int image_filter();

    // The attribute lets the compiler check arguments against the format. It counts from 1 because
    // a static method has no hidden this; as an instance method it would need 2 and 3.
    static int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void draw_debug_text(int show);
    // The text the last draw_debug_text drew.
    static const char* last_debug_text();

    static CTex* default_texture();
    // Null for an index outside 0..8. A slot whose effect file was absent returns the same shader
    // as slot 0, so a non-null result does not prove the file was loaded.
    static CVShader* mesh_shader(int i);
    static CMaterial* default_material();

    // ---- layers, sorting and picking ----
    static void set_draw_order(const int* list, int count);
    static const int* get_draw_order();
    // Call this after set_mode, which resets the comparison of every layer to null.
    static void set_zsort_cmp(int layer, d3obj_cmp cmp);
    static void zsort(int layer, int direction);
    static Vector3 view_depth(const Matrix& world, const Vector3& point);
    static bool depth_cmp(const Matrix& a, const Matrix& b, int direction);
    static void link(d3obj* o, int list);
    static void unlink(d3obj* o, int list);
    static d3obj* pick(int sx, int sy, d3obj* start);
    static bool pick_hit(int sx, int sy, d3obj* o);
    static void reset_all_motions();
    static d3obj* layer_head(int layer);
    static d3obj* layer_tail(int layer);
    static int layer_count(int layer);

    // ---- drawing ----
    static void draw(d3obj* o, uint32_t passes);
    static void apply_blend(int type);
    static void apply_own_blend(d3obj* o);
    static void set_tex_stage(int stage, int textured);
    static void set_material_color(float r, float g, float b, float a);
    static void shader_pre(int shader, d3obj* o);
    static void shader_post(int shader, d3obj* o);
    static void draw_wake(d3obj* o);
    static void run_action(d3obj* o, uint32_t flags);
    // These three share the hook signature. The table in init gives vsc_basic to slots 1, 2, 6 and
    // 7, vsc_skinned to 3 and 5, and vsc_wave to 4 and 8.
    static void vsc_basic(void* record);
    static void vsc_skinned(void* record);
    static void vsc_wave(void* record);

    // ---- the object ----
    d3obj(int layer, int kind, const char* model_path, float scale, int tex_mode, const char* tex1, const char* tex2,
          const char* const* tex_list, uint32_t colour_key, float p9, float p10, float p11, float p12, float p13,
          int shader, float r, float g, float b, float a, uint32_t flags, int model_class);
    // Objects should be deleted before d3obj::uninit, which logs those still in a draw layer as
    // leftovers and detaches them.
    virtual ~d3obj();
    // The lists chain objects by address, so a copy would carry neighbours' links without being in
    // the list itself.
    d3obj(const d3obj&) = delete;
    d3obj& operator=(const d3obj&) = delete;

    void set_matrix(const Matrix& m);
    Matrix* get_matrix(Matrix* out) const;
    void set_line(float x1, float y1, float z1, float x2, float y2, float z2);
    void set_map_pos(float x, float y);
    float map_heading() const;
    void set_scale(float s) { scale = s; }
    float get_scale() const { return scale; }
    void set_color(float r, float g, float b, float a) { colour.Set(r, g, b, a); }
    ColorF* get_color(ColorF* out) const { return &out->Copy(colour); }
    void set_blend_mode(int type) { blend = type; }
    void set_tex_no(int n) { tex_no = n; }
    void set_uv_offset(float u, float v) { uv_offset[0] = u, uv_offset[1] = v; }
    // Replaces the pointer without freeing the earlier one.
    void set_user(void* p) { user = p; }
    void* get_user() const { return user; }
    void set_user_kind(int n) { user_kind = n; }
    int get_user_kind() const { return user_kind; }
    int get_model_class() const { return model_class; }
    // Only adds bits. With D3F_FOG_ON (0x10) set, adding D3F_FOG_OFF (0x20) gives 0x30, both at
    // once, so use clear_flags on the opposite bit first.
    void set_flags(uint32_t bits) { flags |= bits; }
    void clear_flags(uint32_t bits) { flags &= ~bits; }
    CTex* get_texture(int i) const;
    void* get_model() const;
    void set_prm_uv(float u1, float v1, float u2, float v2);
    void set_prm_scale(float sx, float sz);
    void get_bbox(Vector3* max, Vector3* min) const;
    void set_texture_list(int mode, const char* const* names, int count, uint32_t colour_key);
    void share_model(const d3obj* other);
    void set_arms_pos(uint32_t variant, const Vector3* points);
    void log_leftover() const;
    int set_motion(const char* name, int loop, float delay, int count);
    static const char* motion_name(d3obj* o);
    static void reset_pose(d3obj* o);
    static const char* kind_name(int kind);

    // Fields, in the record's order.
    uint32_t flags = 0;
    uint8_t link_state = 0;
    uint8_t billboard = 0;
    int layer = 0;
    int kind = 0;
    int model_class = 0;
    int tex_mode = 0;
    int shader = 1;
    int blend = 0;
    ColorF colour{0, 0, 0, 0};
    Vector3 bbox_max{0, 0, 0}, bbox_min{0, 0, 0};
    float extent = 0;
    void* user = nullptr;
    int user_kind = 0;
    float scale = 1.0f;
    Matrix world;
    Matrix history[5];
    float map_pos[2] = {0, 0};
    float map_prev[2] = {0, 0};
    void* model = nullptr;
    CMatList* matlist = nullptr;
    CTex** textures = nullptr;
    int tex_count = 0;
    float uv_offset[2] = {0, 0};
    int tex_no = 0;
    d3obj_ext* ext = nullptr;
    // Meaningful for the draw layer only, and to be kept in step with D3L_IN_LAYER in link_state;
    // the pair below does the same for the pick list and D3L_IN_PICK.
    d3obj *next = nullptr, *prev = nullptr;
    d3obj *pick_next = nullptr, *pick_prev = nullptr;
    // Each -1 is written out because entries left off the list would start at 0, so a longer array
    // needs more of them.
    int user_words[4] = {-1, -1, -1, -1};

private:
    void free_textures();
    CTex* load_one(const char* name, uint32_t colour_key) const;
    void load_textures(int mode, const char* t1, const char* t2, const char* const* list, int count,
                       uint32_t colour_key);
};

// Direction to three angles; see the source.
Vector3* vec_to_rot(Vector3* out, const Vector3& dir);
Vector3* mat_to_rot(Vector3* out, const Matrix& m);
