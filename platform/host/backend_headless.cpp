// The headless backend: no window, no cursor; input comes from the script's
// timed events, message boxes go to standard error, frames are kept for
// dumps.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "platform/host/backend.h"
#include "platform/host/clock.h"
#include "platform/host/joystick.h"
#include "platform/host/keymap.h"
#include "platform/host/present.h"
#include "platform/host/script.h"

namespace {

// `lock`, `wakeup` and `woken` let `headless_wake` end a pump wait. `next` indexes the script's
// events in list order, and `width` and `height` are what `headless_desktop_size` reports.
struct headless_shared {
    std::mutex lock;
    std::condition_variable wakeup;
    bool woken = false;
    const host_script *script = nullptr;
    size_t next = 0;
    int32_t width = 640, height = 480;
};

headless_shared &headless()
{
    // Allocated once and never freed, so it stays usable whatever order static objects are
    // destroyed in at exit.
    static headless_shared *shared = new headless_shared;
    return *shared;
}

void headless_event(const host_script_event &event)
{
    uint32_t virtual_key = event.virtual_key;
    switch (event.kind) {
    case SCRIPT_KEY_DOWN:
    case SCRIPT_KEY_UP:
        // A key given only by scan code is looked up in the keymap; if that fails it is posted
        // with virtual key 0. Scripted keys are never repeats.
        if (virtual_key == 0 && !host_keymap_scan(event.scan, event.extended, &virtual_key))
            virtual_key = 0;
        host_post_key(event.kind == SCRIPT_KEY_DOWN, virtual_key, event.scan, event.extended, false);
        break;
    case SCRIPT_MOUSE_MOVE:
        host_post_mouse_move(event.a, event.b);
        break;
    case SCRIPT_MOUSE_DOWN:
    case SCRIPT_MOUSE_UP:
        host_post_mouse_button(event.a, event.kind == SCRIPT_MOUSE_DOWN);
        break;
    case SCRIPT_JOY_AXIS:
        host_joystick_set_axis(event.a, (uint32_t)event.b);
        break;
    case SCRIPT_JOY_BUTTON:
        host_joystick_set_button(event.a, event.b != 0);
        break;
    case SCRIPT_JOY_HAT:
        host_joystick_set_pov((uint32_t)event.a);
        break;
    case SCRIPT_FOCUS:
        host_post_activation(event.a != 0);
        break;
    case SCRIPT_SHOT:
        // A failed shot is reported with the script line but does not stop the script.
        if (!host_latest_frame_png(event.path.c_str()))
            std::fprintf(stderr, "z44: script line %d: no frame written to %s\n", event.line, event.path.c_str());
        break;
    case SCRIPT_QUIT:
        host_post_message(HOST_WM_CLOSE, 0, 0);
        break;
    case SCRIPT_FRAME_TICKS:
        host_clock_set_frame_ticks(event.frame_ticks.data(), (int32_t)event.frame_ticks.size());
        break;
    }
}

// Posts every event that is due on the program clock; true when one was.
bool headless_post_due()
{
    const host_script *script = headless().script;
    if (script == nullptr)
        return false;
    bool posted = false;
    int64_t now_us = host_clock_us();
    // Events are taken in list order: one not yet due holds back every later one. Example: an
    // event at 1500 ms is due once `host_clock_us()` reaches 1,500,000.
    while (headless().next < script->events.size() && script->events[headless().next].time_ms * 1000 <= now_us) {
        headless_event(script->events[headless().next++]);
        posted = true;
    }
    return posted;
}

// Adapts `headless_post_due` to the table's void slot.
void headless_post_due_events() { headless_post_due(); }

bool headless_open(const host_config &config, const char *, const host_script *script)
{
    // Rewinds the script and takes the configured size as the desktop size. A joystick is reported
    // with 6 axes only when the script uses one.
    headless().script = script;
    headless().next = 0;
    headless().woken = false;
    headless().width = config.width;
    headless().height = config.height;
    host_joystick_set_present(script != nullptr && script->uses_joystick, 6,
                              script != nullptr && script->uses_joystick_hat);
    return true;
}

// Waits until woken or wait_ms have passed. On the monotonic clock the
// script's events are posted as they fall due meanwhile; on the virtual
// clock only its steps post them.
void headless_pump(int32_t wait_ms)
{
    bool by_time = !host_clock_is_virtual();
    // When events were just posted, this returns at once so the caller handles them before
    // waiting.
    if (by_time && headless_post_due())
        return;
    int64_t wait = wait_ms;
    const host_script *script = headless().script;
    if (by_time && script != nullptr && headless().next < script->events.size())
        wait = std::min<int64_t>(wait, script->events[headless().next].time_ms - host_clock_us() / 1000);
    {
        std::unique_lock<std::mutex> hold(headless().lock);
        if (wait > 0)
            headless().wakeup.wait_for(hold, std::chrono::milliseconds(wait), [] { return headless().woken; });
        // Clearing here makes one wake end one wait, and discards a wake that came while no wait
        // happened.
        headless().woken = false;
    }
    if (by_time)
        headless_post_due();
}

void headless_wake()
{
    {
        std::lock_guard<std::mutex> hold(headless().lock);
        // Set under the lock before notifying, so a pump about to wait sees the flag instead of
        // missing the notification.
        headless().woken = true;
    }
    headless().wakeup.notify_one();
}

void headless_present() {}
void headless_message_box(const char *, const char *) {}
void headless_cursor_visible(bool) {}
void headless_cursor_select(int32_t) {}

void headless_desktop_size(int32_t *width, int32_t *height)
{
    *width = headless().width;
    *height = headless().height;
}

void headless_window_show() {}
void headless_window_destroy() {}

void headless_close()
{
    // Drops the script, frame ticks and joystick; `next` is reset only by the next open.
    headless().script = nullptr;
    host_clock_set_frame_ticks(nullptr, 0);
    host_joystick_set_present(false);
}

// Positional, so the order must match the fields of `host_backend_table`: no cursor warp, but a
// `post_due` routine.
const host_backend_table headless_table = {
    "headless",          headless_open,           headless_pump,          headless_wake,
    headless_present,    headless_message_box,    headless_cursor_visible, headless_cursor_select,
    headless_desktop_size, headless_window_show,  headless_window_destroy, headless_close,
    nullptr,             headless_post_due_events,
};

} // namespace

const host_backend_table *host_backend_headless() { return &headless_table; }
