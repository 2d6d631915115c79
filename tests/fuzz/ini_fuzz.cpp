// Fuzz target: the initialisation-file reader and writer, and the settings file korvel5.cfg read
// through them; the first byte picks which.
#include <unistd.h>

#include <string>

#include "engine/config.h"
#include "engine/ini.h"
#include "tests/fuzz/fuzz_file.h"

// The text after the selector byte becomes a file in the working folder, fuzz.ini for an even
// selector and korvel5.cfg for an odd one. The first is read, changed and read again; the second
// is reached through the program path.
extern "C" const char* const kv_fuzz_seeds[] = {
    "0=[GAME]\r\nSPEED=3\r\n; note\r\n[Sound]\r\nvolume=80\r\n",
    "1=[CONFIG]\r\nWIDTH=1024\r\nHEIGHT=768\r\nWINDOW=0\r\nPRESET=1\r\n", nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // Looked up once and kept; "." stands in if the folder cannot be found.
    static const std::string here = [] {
        char b[4096];
        return std::string(getcwd(b, sizeof b) ? b : ".");
    }();
    if (data[0] % 2 == 0) {
        if (!fuzzfile::put("fuzz.ini", data + 1, size - 1)) return 0;
        ini_read_int("GAME", "SPEED", 7, "./fuzz.ini");
        // Section and key differ in case from the first seed's [Sound] and volume.
        ini_read_int("sound", "VOLUME", 7, "./fuzz.ini");
        ini_write_string("Sound", "volume", "50", "./fuzz.ini");
        // The first seed has no such section, so this write has to add one; the next read asks for
        // it in lower case.
        ini_write_string("NEW", "KEY", "1", "./fuzz.ini");
        ini_read_int("new", "key", 7, "./fuzz.ini");
    } else {
        if (!fuzzfile::put("korvel5.cfg", data + 1, size - 1)) return 0;
        config_set_program_path((here + "/korvel5").c_str());
        config_file(-1);
        config_default(&g_config);
    }
    return 0;
}
