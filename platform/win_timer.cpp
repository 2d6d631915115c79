// The multimedia timer: a periodic callback on its own thread, and the millisecond clock.
#include <time.h>

#include <atomic>
// <chrono> itself cannot be built with a Shift-JIS execution charset; these bring its clocks.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win.h"
#include "platform/win_seams.h"

namespace {
std::atomic<DWORD (*)()> g_clock{nullptr};

uint64_t monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Milliseconds since the first reading: the program's one clock.
DWORD steady_ms()
{
    static const uint64_t start = monotonic_ms();
    return static_cast<DWORD>(monotonic_ms() - start);
}

struct Timer {
    std::thread thread;
    std::mutex lock;
    std::condition_variable cv;
    bool stop = false;
};
void stop(Timer& t)
{
    {
        std::lock_guard lock(t.lock);
        t.stop = true;
    }
    t.cv.notify_all();
}

// Timers still running when the process ends are stopped with it.
struct Timers : std::map<UINT, std::unique_ptr<Timer>> {
    ~Timers()
    {
        for (auto& [id, t] : *this) {
            stop(*t);
            if (t->thread.joinable()) t->thread.join();
        }
    }
};
std::mutex g_timers_lock;
Timers g_timers;
UINT g_next_id = 1;
}  // namespace

void win_set_clock(DWORD (*clock)()) { g_clock = clock; }

DWORD timeGetTime()
{
    DWORD (*c)() = g_clock;
    return c ? c() : steady_ms();
}

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK cb, DWORD_PTR user, UINT flags)
{
    if (!cb || delay == 0) return 0;
    std::lock_guard guard(g_timers_lock);
    UINT id = g_next_id++;
    auto t = std::make_unique<Timer>();
    Timer* raw = t.get();
    const bool periodic = flags & TIME_PERIODIC;
    raw->thread = std::thread([raw, id, delay, cb, user, periodic] {
        using namespace std::chrono;
        auto next = steady_clock::now() + milliseconds(delay);
        std::unique_lock lock(raw->lock);
        for (;;) {
            if (raw->cv.wait_until(lock, next, [raw] { return raw->stop; })) return;
            lock.unlock();
            cb(id, 0, user, 0, 0);
            lock.lock();
            if (!periodic) return;
            next += milliseconds(delay);
            // A late callback does not cause a burst of catch-up calls.
            auto now = steady_clock::now();
            if (next < now) next = now;
        }
    });
    g_timers[id] = std::move(t);
    return id;
}

UINT timeKillEvent(UINT id)
{
    std::unique_ptr<Timer> t;
    {
        std::lock_guard guard(g_timers_lock);
        auto it = g_timers.find(id);
        if (it == g_timers.end()) return 1;  // no such timer
        t = std::move(it->second);
        g_timers.erase(it);
    }
    stop(*t);
    if (t->thread.get_id() == std::this_thread::get_id()) {
        // Killed from its own callback: the thread ends by itself and keeps its record.
        t->thread.detach();
        t.release();
    } else {
        t->thread.join();
    }
    return 0;
}
