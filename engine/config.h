// The graphics settings: one record of 17 ints, the settings file "korvel5.cfg", the four presets
// and the models of the settings dialog and the in-game configuration screen.
#pragma once

enum config_index {
    CFG_ANTI,      // anti-aliasing on
    CFG_ANISO,     // anisotropic filtering on
    CFG_ZSORT,     // depth sorting of translucent models on
    CFG_3DWEAT,    // weather shown in 3D on
    CFG_SHADOW,    // shadows on
    CFG_HARD,      // hardware vertex processing allowed
    CFG_BUMP,      // bump mapping on
    CFG_WAVE,      // 0 light, 1 standard, 2 high
    CFG_REFLECT,   // 0 none, 1 low, 2 high
    CFG_FILTER,    // 0 point, 1 box, 2 linear, 3 triangle with dithering
    CFG_FORMAT,    // 0 16-bit, 1 32-bit textures
    CFG_MIPMAP,    // 0 automatic, 1 to 7 levels
    CFG_RESERVED,  // set to 1, read by nothing
    CFG_ADAPTER,   // display adapter
    CFG_SCREEN,    // 1 1024 x 768, 0 800 x 600; not in the file
    CFG_WINMODE,   // 0 windowed, 1 desktop mode change, 2 full screen by the device; not in the file
    CFG_CURSOR,    // 0 drawn by the program, 1 the device's, 2 the system's
    CFG_N
};

struct config_rec {
    int v[CFG_N];
    int& operator[](int i) { return v[i]; }
    int operator[](int i) const { return v[i]; }
};

constexpr int CONFIG_PRESET_N = 4;

// The settings, holding the defaults until the file is read.
extern config_rec g_config;
// The working copy the in-game screen edits.
extern config_rec g_config_work;

void config_default(config_rec* rec);
// mode 0: the start-up read (no file or Shift held opens the dialog; a missing file is then
// written); -1: read only; any other mode writes. False when the file's place cannot be found.
bool config_file(int mode);
// Where the settings file lives: beside the program when its folder is writable, else in
// $XDG_CONFIG_HOME/korvel5/ (or ~/.config/korvel5/). False when the program's path is unknown.
bool config_file_path(char* out, unsigned size);
// Replaces the program's own path in the rule above (tests, relocated runs); null restores it.
void config_set_program_path(const char* path);

void config_set_reset_hook(void (*hook)(int));
void config_call_reset_hook();

// The adapter's shader versions, as the dialog and presets need them.
struct config_caps {
    bool vs11;  // vertex shader 1.1 or above
    bool ps11;  // pixel shader 1.1 or above
};
config_caps config_get_caps();
// Stands in for the adapter's versions (tests); null reads the adapter again.
void config_set_caps(const config_caps* caps);

// The controls of the settings dialog (resource 129).
struct config_dlg {
    config_caps caps{};
    int reflect = 0;     // list "映り込み"
    int wave = 0;        // list "波の品質"
    int wave_items = 2;  // 3 with pixel shader 1.1
    int filter = 0;      // list "マッピング"
    int format = 0;      // list "フォーマット"
    bool hard = false, hard_enabled = false;  // "ハードウェア頂点処理"
    bool aniso = false;                       // "異方性フィルタリング"
    bool weather = false;                     // "3D天候表現"
    bool zsort = false;                       // "半透明モデルのZソート"
    bool anti = false;                        // "アンチエイリアス"
    bool shadow = false;                      // "影"
    bool bump = false, bump_enabled = false;  // "バンプマッピング"
    int mip = 1;                              // slider "ミップマップ", 1 to 7
    bool mip_auto = false;                    // "自動生成"
    bool mip_enabled = true;                  // the slider and its "min" and "max" labels
    int cursor = 0;                           // slider "カーソル", 0 to 2
};

// Fills the controls from the settings; the start flag applies the standard preset.
void config_dlg_init(config_dlg* dlg, const config_rec& rec, int start);
// "自動生成" toggled.
void config_dlg_set_auto(config_dlg* dlg, bool checked);
// OK: the controls into the settings, indexes 12, 14, 15 to 1, 1, 2, the file written, the
// reset hook called.
void config_dlg_ok(const config_dlg& dlg);
// Shows dialog 129 and runs it: 1 for OK, 0 for Cancel; Cancel at once without a display or
// before the program has set the dialog.
int config_dialog_show(int start);
void config_set_dialog_hook(int (*show)(int start));

// Preset 0 最軽量, 1 軽量, 2 標準, 3 高品質 into the target record, or else into the dialog.
void config_apply_preset(int preset, config_dlg* dlg, config_rec* target);

// The in-game configuration screen, run until it is closed: 1 when it ended with OK.
int config_screen_open(int priority);
// The screen's OK: the working copy into the settings, the file written, the reset hook called.
void config_screen_ok();

// Names of the choices: the dialog's lists and the in-game screen's popups.
extern const char* const config_reflect_names[3];
extern const char* const config_wave_names_dlg[3];
extern const char* const config_wave_names_screen[3];
extern const char* const config_filter_names[4];
extern const char* const config_format_names[2];
extern const char* const config_mip_names[8];
extern const char* const config_preset_names[CONFIG_PRESET_N];
