// Every test runs in a temporary folder of its own: the settings, the instance lock, the logs and
// any scratch file land there, and dat/ is a private copy whose files link to the runtime folder's
// data set (a file a test writes into it replaces only its own link).
#pragma once

#include <string>

namespace kvtest {
// The current test's folder (also the working folder while it runs).
const std::string& home();
// The path the settings rule takes as the program's own: "korvel5" in the test's folder.
std::string program_path();
}  // namespace kvtest
