// Event objects for the sound layer: manual- or auto-reset, a wait on several at once, and the
// priority of a streaming thread.
#pragma once

#include <cstdint>
#include <thread>

struct DsEvent;

constexpr uint32_t DS_WAIT_OBJECT_0 = 0;
constexpr uint32_t DS_WAIT_TIMEOUT = 258;
constexpr uint32_t DS_WAIT_FAILED = 0xFFFFFFFFu;
constexpr uint32_t DS_INFINITE = 0xFFFFFFFFu;

// manual_reset: stays signalled until reset; otherwise one satisfied wait resets it.
DsEvent* ds_create_event(bool manual_reset, bool initial_state);
void ds_close_event(DsEvent* e);
bool ds_set_event(DsEvent* e);
bool ds_reset_event(DsEvent* e);
// Waits until one of the events is signalled: DS_WAIT_OBJECT_0 + its index (the lowest signalled
// one), DS_WAIT_TIMEOUT, or DS_WAIT_FAILED for bad arguments.
uint32_t ds_wait_any(uint32_t count, DsEvent* const* events, uint32_t timeout_ms);

// Raises a thread to the highest priority the process may give; false when the thread is not
// running. Real-time scheduling is used where the process has the right to it.
bool ds_set_thread_time_critical(std::thread& t);
