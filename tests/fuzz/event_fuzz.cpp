// Fuzz target: the event files (turn, occupation, diplomatic and dated); the first byte picks the
// file. Every record the reader hands out is then read whole.
#include "data/scn_event.h"
#include "tests/fuzz/fuzz_file.h"

// Each input is split into a selector byte and file contents, which are written to the path the
// chosen loader opens by itself. The three counted lists and the dated list are globals, so each
// is cleared before its load and again after it, keeping one input's records out of the next.
extern "C" const char* const kv_fuzz_seeds[] = {"0:dat/event/turnEvent00_t.dat", "1:dat/event/occupyEvent00_t.dat",
                                                "2:dat/event/diploEvent00_t.dat", "3:dat/event/dateEvent00.dat",
                                                nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const char* const kName[4] = {"dat/event/turnEvent00_t.dat", "dat/event/occupyEvent00_t.dat",
                                         "dat/event/diploEvent00_t.dat", "dat/event/dateEvent00.dat"};
    // Taken modulo 4, so any byte picks a file: 7 gives 3, the dated events.
    const int file = data[0] % 4;
    if (!fuzzfile::put(kName[file], data + 1, size - 1)) return 0;
    // Same order as kName, since file indexes both and is also passed to event_rec_at.
    ClsEventCount* const counts[3] = {&gTurnEvent, &gOccupyEvent, &gDiploEvent};
    if (file < 3) {
        counts[file]->clear();
        if (counts[file]->load_file()) {
            // volatile keeps the compiler from dropping the reads, so a sanitizer sees every byte
            // of each record touched.
            volatile unsigned sum = 0;
            for (int i = 0; i < EVENT_N; ++i)
                if (const event_rec* r = event_rec_at(file, i))
                    for (size_t k = 0; k < sizeof *r; ++k) sum = sum + reinterpret_cast<const uint8_t*>(r)[k];
        }
        counts[file]->clear();
    } else {
        gDateEvent.clear();
        gDateEvent.load_file();
        gDateEvent.clear();
    }
    return 0;
}
