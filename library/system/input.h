// The input event ring: every key, mouse, timer and simulator event reaches
// the system as an input_event in one ring of 256 slots. The window thread
// and the timer thread post, the cooperative threads take; one lock guards
// every post and take, and is never held across a thread switch.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

// Event types. The UI toolkit uses EV_LEAVE and above for its own object
// events.
enum : int32_t {
    EV_KEY = 1,
    EV_MOUSE_MOVE = 2,
    EV_MOUSE_CLICK = 3,
    EV_MOUSE_DBL_CLICK = 4,
    EV_TIMER = 5,
    EV_JOY_AX = 6,
    EV_JOY_AY = 7,
    EV_JOY_BX = 8,
    EV_JOY_BY = 9,
    EV_JOY_FIRE = 10,
    EV_LEAVE = 11,
    EV_ENTER = 12,
    EV_SELECT = 13,
    EV_SCROLL = 14,
    EV_STOP = 15,
    EV_MOVE = 16,
    EV_SIZE = 17,
    EV_ON = 18,
    EV_DISPLAY = 19,
    EV_DRAW = 20,
    EV_DESTROY = 21
};

struct input_event {
    int32_t type;
    int32_t code;  // key code with flags (EV_KEY), button state (mouse), 0 (EV_TIMER)
    int32_t x;     // the key's character, filled in when taken (EV_KEY); pointer x
    int32_t y;     // pointer y; 0 otherwise
    int32_t time;  // the 10 ms timer count when posted
};

enum : uint32_t { INPUT_RING_SIZE = 256 };

// The input block. The key-down bytes and held counts are written by the
// window and timer threads and read anywhere without the lock; the rest
// belongs to the ring and is touched only under input_lock. The 10 ms timer
// count belongs to the timer module.
struct input_block_record {
    std::atomic<uint8_t> key_down[128];
    std::atomic<int32_t> held_count[128];
    uint32_t event_total;  // events ever posted
    // Events in the ring: changed under input_lock; the object manager
    // waits on it, so the scheduler reads it without the lock.
    std::atomic<int32_t> event_count;
    uint8_t write_index;   // single bytes: they wrap at 256 by themselves
    uint8_t read_index;
    input_event ring[INPUT_RING_SIZE];
};
extern input_block_record input_block;

// The ring's lock.
extern std::mutex input_lock;

// Posts a copy of the event; returns 1, or 0 when the ring is full (it holds
// at most 255 events) and the event is dropped.
int32_t event_post(const input_event *event);
// The same; the name kept for the simulator's control module.
int32_t event_post_masked(const input_event *event);
// event_post for a caller that already holds input_lock.
int32_t event_post_locked(const input_event *event);

// Takes the oldest event into out and returns 1, or returns 0 when the ring
// is empty. A key gets its character; a run of mouse moves (with the timer
// ticks between them) or of timer ticks is merged into one event carrying
// the newest values.
int32_t event_get(input_event *out);

// Hands the block to the memory module's empty clear: nothing is cleared.
// No callers.
void input_clear();

// The 10 ms timer count, the time stamp of posted events.
int32_t input_time_now();

// The timer's hook after each counted 10 ms period: counts the held keys and
// posts EV_TIMER with the count as its time.
void input_timer_tick(int32_t timer_count);

// Installs the ring's and the keyboard's hooks in the timer and the window
// procedure. Called once before the window and the timer start.
void input_init();

// Test processes only (the program's ring lives as long as it does): the
// ring empty, its counters zero, no key down or held.
void input_reset();
