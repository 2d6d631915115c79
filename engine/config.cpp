/*
 * Loads, clamps, edits and saves one shared settings record, g_config. config_file finds the
 * file's path, then reads the stored keys through clamp_key or writes them out. The dialog goes
 * from config_dlg_init through optional presets to config_dlg_ok, while the in-game screen's
 * working copy is taken over by config_screen_ok. Both endings update g_config first, save it
 * second and call the reset hook last, so the hook finds the new settings in place.
 */
#include "engine/config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/d3d_init.h"
#include "engine/dlog.h"
#include "engine/ini.h"
#include "platform/win.h"

namespace {

constexpr config_rec kDefaults = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1, 0, 1, 2, 1}};
constexpr const char* kSection = "CONFIG";
constexpr const char* kFileName = "korvel5.cfg";
constexpr const char* kProgram = "korvel5";

// The stored keys with their valid ranges.
struct key_def {
    const char* key;
    int index;
    int lo, hi;
};
// RESERVED, SCREEN and WINMODE have no row, so neither reading nor writing the file touches them.
// INT_MAX leaves ADAPTER without a practical upper limit; only negative numbers are raised to 0.
constexpr key_def kKeys[] = {
    {"ANTI", CFG_ANTI, 0, 1},       {"ANISO", CFG_ANISO, 0, 1},     {"ZSORT", CFG_ZSORT, 0, 1},
    {"3DWEAT", CFG_3DWEAT, 0, 1},   {"SHADOW", CFG_SHADOW, 0, 1},   {"HARD", CFG_HARD, 0, 1},
    {"BUMP", CFG_BUMP, 0, 1},       {"WAVE", CFG_WAVE, 0, 2},       {"REFLECT", CFG_REFLECT, 0, 2},
    {"FILTER", CFG_FILTER, 0, 3},   {"FORMAT", CFG_FORMAT, 0, 1},   {"MIPMAP", CFG_MIPMAP, 0, 7},
    {"ADAPTER", CFG_ADAPTER, 0, INT_MAX}, {"CURSOR", CFG_CURSOR, 0, 2},
};

// ANTI ANISO ZSORT 3DWEAT SHADOW HARD BUMP REFLECT WAVE FILTER FORMAT MIPMAP index-12
constexpr int kPresets[CONFIG_PRESET_N][13] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 3, 0},
    {0, 1, 1, 1, 1, 0, 0, 1, 1, 2, 1, 5, 0},
    {1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 1, 0, 0},
};
// Names the columns of kPresets, not the record's indexes: REFLECT comes before WAVE here, while
// config_index has them the other way round. Copying a row straight into a config_rec would swap
// the two.
enum { P_ANTI, P_ANISO, P_ZSORT, P_WEAT, P_SHADOW, P_HARD, P_BUMP, P_REFLECT, P_WAVE, P_FILTER,
       P_FORMAT, P_MIPMAP, P_RESERVED };

void (*g_reset_hook)(int) = nullptr;
bool g_caps_set = false;
config_caps g_caps{};
std::string g_program_path;  // empty: the running executable

bool program_path(std::string* out)
{
    if (!g_program_path.empty()) {
        *out = g_program_path;
        return true;
    }
    char buf[4096];
    // readlink adds no terminator, so one byte is held back for the zero stored at buf[n].
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return false;
    buf[n] = 0;
    *out = buf;
    return true;
}

// Only absolute paths count; a relative or empty variable is passed over. An empty result makes
// config_file_path keep the place beside the program.
std::string xdg_config_dir()
{
    const char* x = std::getenv("XDG_CONFIG_HOME");
    if (x && x[0] == '/') return std::string(x) + "/" + kProgram;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/" + kProgram;
    return "";
}

// mkdir makes one level at a time, so "/home/u/.config" is tried as "/home", "/home/u" and then
// whole. Starting at 1 skips the empty string before the leading slash. Results are ignored, since
// levels that already exist report an error.
void make_dirs(const std::string& dir)
{
    for (size_t i = 1; i <= dir.size(); ++i)
        if (i == dir.size() || dir[i] == '/') mkdir(dir.substr(0, i).c_str(), 0700);
}

int clamp_key(const key_def& k, int v)
{
    // With FILTER limited to 0 to 3, a stored 9 becomes 3 and is logged.
    const int c = v < k.lo ? k.lo : (v > k.hi ? k.hi : v);
    if (c != v) LogPrintf("!config_file %s %d out of range, %d used!\n", k.key, v, c);
    return c;
}

}  // namespace

config_rec g_config = kDefaults;
constinit config_rec g_config_work = kDefaults;

const char* const config_reflect_names[3] = {"None", "低", "高"};
const char* const config_wave_names_dlg[3] = {"軽量", "標準", "高品質"};
const char* const config_wave_names_screen[3] = {"軽量", "標準", "高品位"};
const char* const config_filter_names[4] = {"Point", "Box", "Linear", "Triangle"};
const char* const config_format_names[2] = {"16 bit", "32 bit"};
const char* const config_mip_names[8] = {"自動", "1", "2", "3", "4", "5", "6", "7"};
const char* const config_preset_names[CONFIG_PRESET_N] = {"最軽量", "軽量", "標準", "高品質"};

void config_default(config_rec* rec)
{
    if (rec) *rec = kDefaults;
}

void config_set_program_path(const char* path) { g_program_path = path ? path : ""; }

bool config_file_path(char* out, unsigned size)
{
    std::string exe;
    if (!out || size == 0 || !program_path(&exe)) return false;
    const size_t slash = exe.rfind('/');
    // A name without a slash gives ".", and a program directly under the root gives "/" instead of
    // an empty string.
    const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash ? slash : 1);
    std::string file = dir + "/" + kFileName;
    // An installed copy cannot write beside itself: the user's own configuration folder is used.
    struct stat st;
    const bool writable = stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK) == 0;
    if (!writable) {
        const std::string x = xdg_config_dir();
        if (!x.empty()) file = x + "/" + kFileName;
    }
    std::snprintf(out, size, "%s", file.c_str());
    // False also covers a path that snprintf had to cut: out then holds only its beginning.
    return file.size() < size;
}

bool config_file(int mode)
{
    log_set_verbose(0);
    char path[4096];
    if (!config_file_path(path, sizeof path)) return false;
    if (mode != 0 && mode != -1) {
        const std::string p = path;
        make_dirs(p.substr(0, p.rfind('/')));
        for (const key_def& k : kKeys) {
            char v[16];
            std::snprintf(v, sizeof v, "%d", g_config[k.index]);
            ini_write_string(kSection, k.key, v, path);
        }
        return true;
    }
    for (const key_def& k : kKeys)
        g_config[k.index] = clamp_key(k, ini_read_int(kSection, k.key, g_config[k.index], path));
    if (mode == 0) {
        FILE* probe = std::fopen(path, "r");
        const bool exists = probe != nullptr;
        if (probe) std::fclose(probe);
        // Existence was tested before the dialog opens, because config_dlg_ok may create the file
        // meanwhile. The top bit of the key state means Shift is down now. Even after a cancelled
        // dialog, a missing file is written from g_config.
        if (!exists || (GetAsyncKeyState(VK_SHIFT) & 0x8000)) config_dialog_show(1);
        if (!exists) config_file(1);
    }
    return true;
}

void config_set_reset_hook(void (*hook)(int)) { g_reset_hook = hook; }

void config_call_reset_hook()
{
    if (g_reset_hook) g_reset_hook(1);
}

void config_set_caps(const config_caps* caps)
{
    g_caps_set = caps != nullptr;
    if (caps) g_caps = *caps;
}

config_caps config_get_caps()
{
    if (g_caps_set) return g_caps;
    D3DCAPS8 caps{};
    GetAdapterCaps(&caps, g_config[CFG_ADAPTER]);
    // The low word holds major and minor version as two bytes, so 1.1 is 0x0101 and 2.0 is 0x0200,
    // which compares higher. The mask drops the high word, which marks the shader type.
    return {(caps.VertexShaderVersion & 0xFFFF) >= 0x0101, (caps.PixelShaderVersion & 0xFFFF) >= 0x0101};
}

// The target wins when both pointers are given. HARD and BUMP keep their earlier values where the
// shader version is missing, and wave quality 2, as in preset 3, drops to 1 without pixel shader
// 1.1. The dialog branch uses the caps stored by config_dlg_init, so that has to run first.
void config_apply_preset(int preset, config_dlg* dlg, config_rec* target)
{
    if (preset < 0 || preset >= CONFIG_PRESET_N) return;
    const int* p = kPresets[preset];
    if (target) {
        const config_caps caps = config_get_caps();
        config_rec& r = *target;
        r[CFG_ANTI] = p[P_ANTI];
        r[CFG_ANISO] = p[P_ANISO];
        r[CFG_ZSORT] = p[P_ZSORT];
        r[CFG_3DWEAT] = p[P_WEAT];
        r[CFG_SHADOW] = p[P_SHADOW];
        if (caps.vs11) r[CFG_HARD] = p[P_HARD];
        if (caps.ps11) r[CFG_BUMP] = p[P_BUMP];
        r[CFG_REFLECT] = p[P_REFLECT];
        r[CFG_WAVE] = p[P_WAVE] == 2 && !caps.ps11 ? 1 : p[P_WAVE];
        r[CFG_FILTER] = p[P_FILTER];
        r[CFG_FORMAT] = p[P_FORMAT];
        r[CFG_MIPMAP] = p[P_MIPMAP];
        r[CFG_RESERVED] = p[P_RESERVED];
        return;
    }
    if (!dlg) return;
    config_dlg& d = *dlg;
    d.anti = p[P_ANTI];
    d.aniso = p[P_ANISO];
    d.zsort = p[P_ZSORT];
    d.weather = p[P_WEAT];
    d.shadow = p[P_SHADOW];
    if (d.caps.vs11) d.hard = p[P_HARD];
    if (d.caps.ps11) d.bump = p[P_BUMP];
    d.reflect = p[P_REFLECT];
    d.wave = p[P_WAVE] == 2 && !d.caps.ps11 ? 1 : p[P_WAVE];
    d.filter = p[P_FILTER];
    d.format = p[P_FORMAT];
    // Preset 3 has 0 here, meaning automatic. The slider then keeps its earlier position, as 0
    // lies outside its 1 to 7.
    if (p[P_MIPMAP] == 0) {
        config_dlg_set_auto(&d, true);
    } else {
        d.mip = p[P_MIPMAP];
        config_dlg_set_auto(&d, false);
    }
}

void config_dlg_set_auto(config_dlg* dlg, bool checked)
{
    dlg->mip_auto = checked;
    dlg->mip_enabled = !checked;
}

void config_dlg_init(config_dlg* dlg, const config_rec& rec, int start)
{
    config_dlg& d = *dlg;
    d = config_dlg{};
    d.caps = config_get_caps();
    auto pick = [](int v, int n) { return v < 0 ? 0 : (v >= n ? n - 1 : v); };
    d.reflect = pick(rec[CFG_REFLECT], 3);
    d.wave_items = d.caps.ps11 ? 3 : 2;
    // A list cannot select what it does not offer.
    d.wave = pick(rec[CFG_WAVE], d.wave_items);
    d.filter = pick(rec[CFG_FILTER], 4);
    d.format = pick(rec[CFG_FORMAT], 2);
    d.hard_enabled = d.caps.vs11;
    d.hard = d.hard_enabled && rec[CFG_HARD] != 0;
    d.aniso = rec[CFG_ANISO] != 0;
    d.weather = rec[CFG_3DWEAT] != 0;
    d.zsort = rec[CFG_ZSORT] != 0;
    d.anti = rec[CFG_ANTI] != 0;
    d.shadow = rec[CFG_SHADOW] != 0;
    d.bump_enabled = d.caps.ps11;
    d.bump = d.bump_enabled && rec[CFG_BUMP] != 0;
    // A stored 0 puts the slider at 1 and ticks the automatic box on the next line.
    d.mip = rec[CFG_MIPMAP] < 1 ? 1 : (rec[CFG_MIPMAP] > 7 ? 7 : rec[CFG_MIPMAP]);
    config_dlg_set_auto(&d, rec[CFG_MIPMAP] == 0);
    d.cursor = pick(rec[CFG_CURSOR], 3);
    // Has to come after the fill above: the preset needs d.caps and replaces most of the values
    // taken from rec, though the cursor keeps its own.
    if (start) config_apply_preset(2, &d, nullptr);
}

void config_dlg_ok(const config_dlg& d)
{
    config_rec& r = g_config;
    r[CFG_REFLECT] = d.reflect;
    r[CFG_WAVE] = d.wave;
    r[CFG_FILTER] = d.filter;
    r[CFG_FORMAT] = d.format;
    r[CFG_HARD] = d.hard;
    r[CFG_ANISO] = d.aniso;
    r[CFG_3DWEAT] = d.weather;
    r[CFG_ZSORT] = d.zsort;
    r[CFG_ANTI] = d.anti;
    r[CFG_SHADOW] = d.shadow;
    r[CFG_BUMP] = d.bump;
    // The box outranks the slider: with mip at 5 and automatic ticked, 0 is saved.
    r[CFG_MIPMAP] = d.mip_auto ? 0 : d.mip;
    r[CFG_CURSOR] = d.cursor;
    r[CFG_RESERVED] = 1;
    r[CFG_SCREEN] = 1;
    r[CFG_WINMODE] = 2;
    config_file(1);
    config_call_reset_hook();
}

namespace {
int (*g_dialog_hook)(int) = nullptr;
}  // namespace

void config_set_dialog_hook(int (*show)(int start)) { g_dialog_hook = show; }

int config_dialog_show(int start) { return g_dialog_hook ? g_dialog_hook(start) : 0; }

// The whole record is replaced, ADAPTER, SCREEN and WINMODE included, so the working copy must
// also hold the right values for settings the user did not edit.
void config_screen_ok()
{
    g_config = g_config_work;
    config_file(1);
    config_call_reset_hook();
}
