// Fuzz target: the six unit-table readers; the first byte picks the table.
#include "data/unit_tables.h"
#include "tests/fuzz/fuzz_file.h"

// Writes the input after its first byte to a scratch file and hands that to one of six readers.
// The digit before a seed's colon matches the reader's slot in the load array.
extern "C" const char* const kv_fuzz_seeds[] = {"0:dat/ac_00.dat",     "1:dat/ship00.dat",     "2:dat/subm_00.dat",
                                                "3:dat/acd_00_t.dat", "4:dat/shipd_00_t.dat", "5:dat/submd_00_t.dat",
                                                nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    if (!fuzzfile::put("dat/fuzz_table.dat", data + 1, size - 1)) return 0;
    int (*const load[6])(const char*) = {loaddata_ac,       loaddata_clas,       loaddata_subm,
                                          load_ac_disp_data, load_ship_disp_data, load_subm_disp_data};
    // The modulo maps any byte value to a slot: 7 gives slot 1, loaddata_clas.
    load[data[0] % 6]("fuzz_table.dat");
    return 0;
}
