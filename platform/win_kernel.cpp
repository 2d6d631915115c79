// Kernel services: the single-instance mutex, last error, string resources, COM.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/win.h"
#include "platform/win_seams.h"

namespace {
thread_local DWORD g_last_error = ERROR_SUCCESS;
std::atomic<bool> g_com_fails{false};

struct LockMutex {
    int fd;
};
// Every lock not yet closed, for win_release_locks.
std::mutex g_locks_guard;
std::set<LockMutex*> g_locks;

bool safe_name(const char* name)
{
    if (!name || !*name || std::strlen(name) > 100) return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || (p == name && *p == '.')) return false;
    return true;
}
}  // namespace

DWORD GetLastError() { return g_last_error; }
void SetLastError(DWORD err) { g_last_error = err; }

std::string win_lock_dir()
{
    // Read each time: a test moves it to a folder of its own.
    const char* d = std::getenv("XDG_RUNTIME_DIR");
    return d && *d ? d : "/tmp";
}

void win_release_locks()
{
    std::lock_guard lock(g_locks_guard);
    for (LockMutex* m : g_locks) {
        flock(m->fd, LOCK_UN);
        ::close(m->fd);
        delete m;
    }
    g_locks.clear();
}

// A named mutex is a lock file held with flock; the system frees it when the process ends.
// When another process holds it, the handle is still returned and the last error says so.
HANDLE CreateMutexA(void*, BOOL, const char* name)
{
    if (!safe_name(name)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::string path = win_lock_dir() + "/" + name + "-" + std::to_string(getuid()) + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) SetLastError(errno == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
    auto* m = new LockMutex{fd};
    std::lock_guard lock(g_locks_guard);
    g_locks.insert(m);
    return m;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    if (!mutex) return FALSE;
    auto* m = static_cast<LockMutex*>(mutex);
    // Releasing a lock held by another process leaves it held.
    return flock(m->fd, LOCK_UN) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!handle) return FALSE;
    auto* m = static_cast<LockMutex*>(handle);
    {
        std::lock_guard lock(g_locks_guard);
        if (!g_locks.erase(m)) return FALSE;
    }
    ::close(m->fd);
    delete m;
    return TRUE;
}

int LoadStringA(HINSTANCE, UINT id, char* buf, int size)
{
    const char* text = nullptr;
    switch (id) {
    case 103: text = "コルベル5"; break;
    case 109: text = "KORVEL5"; break;
    default: break;
    }
    if (!buf || size <= 0) return 0;
    if (!text) {
        buf[0] = 0;
        return 0;
    }
    std::snprintf(buf, static_cast<size_t>(size), "%s", text);
    return static_cast<int>(std::strlen(buf));
}

HINSTANCE GetModuleHandleA(const char*)
{
    static char module;
    return &module;
}

void win_set_com_fails(bool fails) { g_com_fails = fails; }

HRESULT CoInitialize(void*) { return g_com_fails ? E_FAIL : S_OK; }
void CoUninitialize() {}
