/*
 * Formats log lines, indents them by a shared level and appends them to the file named by one
 * shared holder. log_open creates that holder and log_close releases it; without one, LogPrintf
 * still formats the line and checks it for fatal text. The file is opened and closed for each
 * line, so no handle is kept between calls.
 */
#include "engine/dlog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

#include "engine/cbase.h"
#include "engine/main_wnd.h"
#include "platform/debug_output.h"

class CDlog : public CBase {
public:
    // A null name stays null, which turns off the end line and LogPrintf's file output for this
    // holder.
    explicit CDlog(const char* name) : name_(name ? strdup(name) : nullptr) {}
    ~CDlog() override
    {
        if (!name_) return;
        if (FILE* f = std::fopen(name_, "a")) {
            std::fprintf(f, ">-------- end:%s --------<\n", name_);
            std::fclose(f);
        }
        std::free(name_);
    }
    const char* name() const { return name_; }

private:
    char* name_;
};

namespace {
CDlog* g_holder = nullptr;
unsigned g_level = 0;
int g_verbose = 0;
// The sound and timer threads log too.
std::recursive_mutex g_log_lock;
}  // namespace

// The holder keeps its name, so the log is written to that file.
CDlog* CreateDlog(const char* name)
{
    auto* d = new CDlog(name);
    d->AddRef();
    return d;
}

void log_open(const char* name)
{
    std::lock_guard lock(g_log_lock);
    // The first name wins: a second open while a holder exists changes nothing.
    if (!g_holder) g_holder = CreateDlog(name);
}

void log_close()
{
    std::lock_guard lock(g_log_lock);
    SafeRelease(g_holder);
}

void log_indent()
{
    std::lock_guard lock(g_log_lock);
    ++g_level;
}

void log_unindent()
{
    std::lock_guard lock(g_log_lock);
    // Level 0 stays at 0; an unsigned wrap would give a huge indent and make non-verbose logging
    // drop its lines.
    if (g_level > 0) --g_level;
}

void log_set_verbose(int value)
{
    std::lock_guard lock(g_log_lock);
    g_verbose = value;
}

unsigned log_get_level() { return g_level; }

int log_get_verbose() { return g_verbose; }

int LogPrintf(const char* format, ...)
{
    std::lock_guard lock(g_log_lock);
    const unsigned indent = g_level * 2;
    if (g_verbose == 0) {
        if (indent > 0) return 0;
        if (strncasecmp(format, "---- Release", 12) == 0 || strncasecmp(format, "---- Create", 11) == 0)
            return 0;
    }
    char buf[1024] = {};
    unsigned pos = 0;
    if (g_verbose != 0 && indent > 0) {
        pos = indent < sizeof buf - 1 ? indent : sizeof buf - 1;
        std::memset(buf, ' ', pos);
    }
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf + pos, sizeof buf - pos, format, ap);
    va_end(ap);
    // A longer line is cut to the buffer.
    if (n < 0) n = 0;
    // vsnprintf reports the uncut length, so n is limited to what was stored: at level 2 in
    // verbose mode the indent takes 4 bytes and at most 1019 characters follow.
    if (static_cast<unsigned>(n) > sizeof buf - 1 - pos) n = static_cast<int>(sizeof buf - 1 - pos);

    if (g_holder && g_holder->name()) {
        if (FILE* f = std::fopen(g_holder->name(), "a")) {
            std::fputs(buf, f);
            std::fclose(f);
        }
        char dbg[2048];
        std::snprintf(dbg, sizeof dbg, "%s:%s", g_holder->name(), buf);
        OutputDebugStringA(dbg);
    }
    if (buf[0] == '!' && buf[1] == '!') {
        if (SetFatalLatch() == 0) SetFatalText(buf + 2);
    }
    return n;
}
