// Benchmarks of whole phases wait for no player.
#include "tests/support/unattended_screens.h"

namespace {
const bool installed = answer_turn_screens_at_once();
}  // namespace
