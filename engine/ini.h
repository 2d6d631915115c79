// Initialisation files as Windows reads and writes them: [SECTION] lines and KEY=VALUE lines,
// names matched without regard to case, ';' comment lines, CR-LF line ends when written.
#pragma once

// The key's value as a decimal integer; def when the file, section or key is missing or the
// value is empty; 0 when the value does not begin with a number.
int ini_read_int(const char* section, const char* key, int def, const char* file);
// Sets KEY=VALUE in the section, adding the section and the key as needed and keeping every
// other line. The file is replaced whole, so a failed write leaves the old one. False on failure.
bool ini_write_string(const char* section, const char* key, const char* value, const char* file);
