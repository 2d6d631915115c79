// The debug log: one formatted-line writer for the whole program.
#pragma once

#include <cstdint>

class CDlog;

CDlog* CreateDlog(const char* name);
void log_open(const char* name);
void log_close();
void log_indent();
void log_unindent();
void log_set_verbose(int value);
unsigned log_get_level();
// The log's debug switch (verbose lines on).
int log_get_verbose();

// Returns the number of characters formatted, or 0 when the line is dropped.
// A line beginning "!!" is fatal: its text is kept and the program ends with it.
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Address of an object as the log lines show it.
inline unsigned LogAddr(const void* p) { return unsigned(reinterpret_cast<uintptr_t>(p)); }
