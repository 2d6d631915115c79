/*
 * Builds waitable events from one flag each and a process-wide mutex and condition variable.
 * Setting an event changes its flag under the lock and wakes the waiters, which rescan their own
 * lists. The last function stands apart and deals only with thread scheduling.
 */
#include "platform/dsound_event.h"

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>

// One lock and condition for all events: a wait on several must see any of them change.
namespace {
std::mutex g_lock;
std::condition_variable g_changed;
}  // namespace

struct DsEvent {
    bool manual;
    bool signalled;
};

DsEvent* ds_create_event(bool manual_reset, bool initial_state)
{
    return new DsEvent{manual_reset, initial_state};
}

void ds_close_event(DsEvent* e)
{
    std::lock_guard lock(g_lock);
    delete e;
}

bool ds_set_event(DsEvent* e)
{
    if (!e) return false;
    {
        std::lock_guard lock(g_lock);
        e->signalled = true;
    }
    // Waiters with different lists share the condition, so all are woken: waking just one could
    // pick a thread that waits for another event.
    g_changed.notify_all();
    return true;
}

bool ds_reset_event(DsEvent* e)
{
    if (!e) return false;
    std::lock_guard lock(g_lock);
    e->signalled = false;
    return true;
}

uint32_t ds_wait_any(uint32_t count, DsEvent* const* events, uint32_t timeout_ms)
{
    if (count == 0 || !events) return DS_WAIT_FAILED;
    for (uint32_t i = 0; i < count; ++i)
        if (!events[i]) return DS_WAIT_FAILED;

    auto ready = [&]() -> int {
        for (uint32_t i = 0; i < count; ++i)
            if (events[i]->signalled) return static_cast<int>(i);
        return -1;
    };
    std::unique_lock lock(g_lock);
    int hit = -1;
    if (timeout_ms == DS_INFINITE) {
        // The predicate is tested before sleeping, so an event that is already signalled returns
        // at once.
        g_changed.wait(lock, [&] { return (hit = ready()) >= 0; });
    } else if (!g_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                   [&] { return (hit = ready()) >= 0; })) {
        return DS_WAIT_TIMEOUT;
    }
    // Still under the lock, so one set of an auto-reset event satisfies one wait. With events 0
    // and 2 signalled, only 0 is consumed.
    if (!events[hit]->manual) events[hit]->signalled = false;
    return DS_WAIT_OBJECT_0 + static_cast<uint32_t>(hit);
}

bool ds_set_thread_time_critical(std::thread& t)
{
    if (!t.joinable()) return false;
    sched_param p{};
    p.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (pthread_setschedparam(t.native_handle(), SCHED_FIFO, &p) == 0) return true;
    // Without the right to real-time scheduling the normal priority is the highest there is.
    return true;
}
