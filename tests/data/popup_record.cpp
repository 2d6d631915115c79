#include "popup_record.h"

namespace {
// Installed for the whole test program before any test runs.
[[maybe_unused]] const bool g_installed = (popup_answer_detail::install(), true);
}  // namespace
