// The window thread's message queue: posted messages wait in a queue, sent
// messages are served by the window thread while the sender waits, and host
// events are pumped from the backend when nothing else is due.
#include "platform/host/host.h"
#include "platform/net/lockstep.h"
#include "platform/net/udp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/display/surface.h"
#include "platform/host/backend.h"
#include "platform/host/clock.h"
#include "platform/host/mmtimer.h"
#include "platform/host/runhash.h"
#include "platform/host/script.h"

namespace {

// A message box asked for off the window thread travels as this message.
constexpr uint32_t HOST_PRIVATE_MESSAGE_BOX = 0x8001;
// A step of the virtual program clock travels as this message.
constexpr uint32_t HOST_PRIVATE_CLOCK_STEP = 0x8002;
// The window shown at full size, asked for off the window thread.
constexpr uint32_t HOST_PRIVATE_WINDOW_SHOW = 0x8003;
// The headless sound sink plays one tick of this many microseconds at a time.
constexpr uint32_t HOST_AUDIO_TICK_US = 10000;
// One 70 Hz frame: what a vertical-blank wait takes in a window (a headless
// display has none).
constexpr int32_t HOST_WINDOW_VBLANK_US = 14286;

struct host_sent {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
    intptr_t result = 0;
    bool done = false;
};

enum host_phase { PHASE_CLOSED, PHASE_OPEN, PHASE_ENDED };

// Never destroyed: other threads may still send or post while the process
// exits.
struct host_shared {
    std::mutex lock;
    std::condition_variable served;
    std::deque<host_message> posted;
    std::deque<host_sent *> sent;
    // On the virtual clock: the sent message or clock step being served,
    // answered once the posted messages are handed out (under lock).
    host_sent *serving = nullptr;
    std::atomic<int> phase{PHASE_CLOSED};
    // Set by the window thread while it opens and closes the host; read by
    // any thread that posts or sends.
    std::atomic<const host_backend_table *> backend{nullptr};
    std::atomic<host_backend_kind> kind{HOST_BACKEND_HEADLESS};
    std::thread::id window_thread;
    std::atomic<host_window_proc> proc{nullptr};
    std::atomic<bool> frame_dirty{false};
    host_script script;
    uint32_t audio_timer = 0;
    // Window thread only: the cursor and the input state the messages carry.
    int32_t cursor_count = 0;
    bool alt_down = false;
    bool key_down[128][2] = {};
    int32_t mouse_x = 0, mouse_y = 0;
    uint32_t mouse_buttons = 0;
    bool mouse_clipped = false;
    int32_t mouse_clip[4] = {};   // left, top, right, bottom (outside)
    // Written by the window thread, read by the sound sink's timer.
    std::atomic<bool> active{false};
};

host_shared &host()
{
    static host_shared *shared = new host_shared;
    return *shared;
}

struct host_box_text {
    const char *text;
    const char *caption;
};

// One step of the virtual clock, on the window thread (or on the caller
// while no loop runs): the timers that fall due, then the script's events.
void host_clock_advance()
{
    lockstep_tick_end();
    host_timer_advance(HOST_CLOCK_STEP_US);
    const host_backend_table *backend = host().backend;
    if (backend != nullptr && backend->post_due != nullptr)
        backend->post_due();
}

intptr_t host_dispatch(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == HOST_PRIVATE_MESSAGE_BOX) {
        const host_box_text *box = reinterpret_cast<const host_box_text *>(lparam);
        if (const host_backend_table *backend = host().backend)
            backend->message_box(box->text, box->caption);
        return 0;
    }
    if (message == HOST_PRIVATE_CLOCK_STEP) {
        host_clock_advance();
        return 0;
    }
    if (message == HOST_PRIVATE_WINDOW_SHOW) {
        if (const host_backend_table *backend = host().backend)
            backend->window_show();
        return 0;
    }
    host_window_proc proc = host().proc;
    return proc != nullptr ? proc(message, wparam, lparam) : host_default_window_proc(message, wparam, lparam);
}

// Serves one sent message; false when none waits.
bool host_serve_one_sent()
{
    host_sent *request;
    {
        std::lock_guard<std::mutex> hold(host().lock);
        if (host().sent.empty())
            return false;
        request = host().sent.front();
        host().sent.pop_front();
    }
    intptr_t result = host_dispatch(request->message, request->wparam, request->lparam);
    {
        std::lock_guard<std::mutex> hold(host().lock);
        request->result = result;
        request->done = true;
    }
    host().served.notify_all();
    return true;
}

// Answers every sender still waiting with 0. Called with the lock held.
void host_answer_all_locked()
{
    if (host_sent *request = host().serving) {
        request->done = true;
        host().serving = nullptr;
    }
    for (host_sent *request : host().sent) {
        request->result = 0;
        request->done = true;
    }
    host().sent.clear();
    host().served.notify_all();
}

// The loop has ended: senders still waiting get 0, except on the virtual
// clock, whose threads stay where they wait while the program ends.
void host_end_loop()
{
    std::lock_guard<std::mutex> hold(host().lock);
    host().phase = PHASE_ENDED;
    lockstep_leave();
    if (!host_clock_is_virtual())
        host_answer_all_locked();
}

void host_wake()
{
    if (const host_backend_table *backend = host().backend)
        backend->wake();
}

// The sound sink's tick on the program clock (headless).
void host_audio_tick()
{
    if (host().active.load(std::memory_order_relaxed))
        audio_headless_advance_tick();
}

bool host_begin(const host_config &config, const char *title, bool want_window, bool virtual_clock)
{
    if (host().phase != PHASE_CLOSED)
        return false;
    // A lockstep group (--net-lockstep) steps with the program's clock.
    if (virtual_clock && !udp_lockstep_open())
        return false;
    host().window_thread = std::this_thread::get_id();
    host_clock_open(virtual_clock);
    if (config.hash)
        run_hash_enable();
    host().active = false;
    host().alt_down = false;
    // No key is down when a window opens (a key held in an earlier one is
    // not a repeat).
    std::memset(host().key_down, 0, sizeof host().key_down);
    host().mouse_buttons = 0;
    host().mouse_clipped = false;
    host().phase = PHASE_OPEN;
    const host_backend_table *backend = nullptr;
    if (want_window) {
        if (host_backend_sdl()->open(config, title, &host().script)) {
            backend = host_backend_sdl();
            host().kind = HOST_BACKEND_SDL;
        } else {
            std::fprintf(stderr, "z44: no window; running headless.\n");
        }
    }
    if (backend == nullptr) {
        host_backend_headless()->open(config, title, &host().script);
        backend = host_backend_headless();
        host().kind = HOST_BACKEND_HEADLESS;
    }
    host().backend = backend;
    // The sound sink and the display's vertical blank that go with the
    // backend.
    if (host().kind == HOST_BACKEND_SDL) {
        audio_select_backend(AUDIO_BACKEND_SDL, nullptr);
        surface_set_vblank_period(HOST_WINDOW_VBLANK_US);
    } else {
        audio_select_backend(AUDIO_BACKEND_HEADLESS, config.wav);
        surface_set_vblank_period(0);
        host().audio_timer = host_timer_start(HOST_AUDIO_TICK_US, host_audio_tick);
    }
    // The window is up: the first activation comes at once, so that the game
    // never starts frozen.
    host_post_activation(true);
    // Events at time 0 wait in the queue for the first serving.
    if (virtual_clock && backend->post_due != nullptr)
        backend->post_due();
    return true;
}

} // namespace

bool host_config_option(int argc, char **argv, int *index, host_config *config)
{
    const char *word = argv[*index];
    bool has_value = *index + 1 < argc;
    if (std::strcmp(word, "--headless") == 0) {
        config->headless = true;
    } else if (std::strcmp(word, "--window") == 0) {
        config->windowed = true;
    } else if (std::strcmp(word, "--hash") == 0) {
        config->hash = true;
    } else if (std::strcmp(word, "--script") == 0 && has_value) {
        config->script = argv[++*index];
        config->headless = true;
    } else if (std::strcmp(word, "--wav") == 0 && has_value) {
        config->wav = argv[++*index];
    } else if (udp_config_option(argc, argv, index)) {
        // A lockstep group runs headless on the program's clock.
        if (lockstep_members_wanted() > 0)
            config->headless = true;
        return true;
    } else {
        return false;
    }
    return true;
}

bool host_open(const host_config &config, const char *title)
{
    host().script = host_script();
    if (config.script != nullptr) {
        std::string error;
        if (!host_script_load(config.script, host().script, error)) {
            std::fprintf(stderr, "z44: %s\n", error.c_str());
            return false;
        }
    }
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    bool have_display = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
    bool lockstep = lockstep_members_wanted() > 0;
    return host_begin(config, title, !config.headless && config.script == nullptr && have_display,
                      config.script != nullptr || lockstep);
}

bool host_open_headless_script(const char *script_text, bool virtual_clock)
{
    std::string error;
    if (!host_script_parse(script_text, host().script, error)) {
        std::fprintf(stderr, "z44: script: %s\n", error.c_str());
        return false;
    }
    host_config config;
    config.headless = true;
    return host_begin(config, "", false, virtual_clock);
}

bool host_is_open() { return host().phase != PHASE_CLOSED; }

host_backend_kind host_backend() { return host().kind; }

void host_set_window_proc(host_window_proc proc) { host().proc = proc; }

bool host_is_window_thread()
{
    return host().phase != PHASE_CLOSED && std::this_thread::get_id() == host().window_thread;
}

void host_post_message(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    {
        std::lock_guard<std::mutex> hold(host().lock);
        host().posted.push_back(host_message{message, wparam, lparam});
    }
    host_wake();
}

void host_post_quit(int32_t exit_code) { host_post_message(HOST_WM_QUIT, (uintptr_t)(uint32_t)exit_code, 0); }

intptr_t host_send_message(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    int phase = host().phase;
    if (phase == PHASE_CLOSED || (phase == PHASE_OPEN && host_is_window_thread()))
        return host_dispatch(message, wparam, lparam);
    if (phase == PHASE_ENDED)
        return 0;
    host_sent request{message, wparam, lparam};
    std::unique_lock<std::mutex> hold(host().lock);
    if (host().phase != PHASE_OPEN)
        return 0;
    host().sent.push_back(&request);
    host_wake();
    host().served.wait(hold, [&] { return request.done; });
    return request.result;
}

namespace {

// The loop on the virtual clock: one sent message or clock step at a time,
// then every posted message, then the answer.
bool host_get_message_virtual(host_message *message)
{
    for (;;) {
        host_sent *request = nullptr;
        {
            std::lock_guard<std::mutex> hold(host().lock);
            if (host().serving != nullptr) {
                if (!host().posted.empty()) {
                    *message = host().posted.front();
                    host().posted.pop_front();
                    if (message->message == HOST_WM_QUIT)
                        break;
                    return true;
                }
                host().serving->done = true;
                host().serving = nullptr;
                host().served.notify_all();
            }
            if (!host().sent.empty()) {
                request = host().sent.front();
                host().sent.pop_front();
                host().serving = request;
            }
        }
        if (request != nullptr) {
            request->result = host_dispatch(request->message, request->wparam, request->lparam);
            continue;
        }
        host().backend.load()->pump(100);
    }
    host_end_loop();
    return false;
}

} // namespace

bool host_get_message(host_message *message)
{
    if (host_clock_is_virtual())
        return host_get_message_virtual(message);
    for (;;) {
        while (host_serve_one_sent()) {
        }
        bool quit = false;
        {
            std::lock_guard<std::mutex> hold(host().lock);
            if (!host().posted.empty()) {
                *message = host().posted.front();
                host().posted.pop_front();
                if (message->message != HOST_WM_QUIT)
                    return true;
                quit = true;
            }
        }
        if (quit) {
            host_end_loop();
            return false;
        }
        const host_backend_table *backend = host().backend;
        if (host().frame_dirty.exchange(false))
            backend->present();
        backend->pump(100);
    }
}

void host_clock_step_virtual()
{
    if (host().phase == PHASE_CLOSED || host_is_window_thread()) {
        host_clock_advance();
        return;
    }
    host_sent request{HOST_PRIVATE_CLOCK_STEP, 0, 0};
    std::unique_lock<std::mutex> hold(host().lock);
    if (host().phase == PHASE_OPEN) {
        host().sent.push_back(&request);
        host_wake();
        host().served.wait(hold, [&] { return request.done; });
        return;
    }
    // The loop has ended: the clock has stopped, and the caller waits while
    // the program ends (or until a test closes the host).
    host().served.wait(hold, [] { return host().phase == PHASE_CLOSED; });
}

intptr_t host_default_window_proc(uint32_t message, uintptr_t, intptr_t)
{
    if (message == HOST_WM_CLOSE && host().phase == PHASE_OPEN) {
        host_dispatch(HOST_WM_DESTROY, 0, 0);
        host().backend.load()->window_destroy();
    }
    return 0;
}

void host_desktop_size(int32_t *width, int32_t *height)
{
    if (host().phase == PHASE_CLOSED) {
        *width = 640;
        *height = 480;
        return;
    }
    host().backend.load()->desktop_size(width, height);
}

void host_window_show()
{
    if (host().phase != PHASE_OPEN)
        return;
    if (host_is_window_thread())
        host().backend.load()->window_show();
    else
        host_send_message(HOST_PRIVATE_WINDOW_SHOW, 0, 0);
}

int32_t host_cursor_show(bool show)
{
    host().cursor_count += show ? 1 : -1;
    if (host().phase == PHASE_OPEN)
        host().backend.load()->cursor_visible(host().cursor_count >= 0);
    return host().cursor_count;
}

void host_cursor_select(int32_t shape)
{
    if (host().phase == PHASE_OPEN && shape >= 0 && shape <= 9)
        host().backend.load()->cursor_select(shape);
}

void host_cursor_set_position(int32_t x, int32_t y)
{
    if (host().phase != PHASE_OPEN)
        return;
    if (const host_backend_table *backend = host().backend; backend->cursor_warp != nullptr)
        backend->cursor_warp(x, y);
    host_post_mouse_move(x, y);
}

int32_t host_cursor_clip(const int32_t *rect)
{
    if (rect == nullptr) {
        host().mouse_clipped = false;
        return 1;
    }
    if (rect[2] <= rect[0] || rect[3] <= rect[1])
        return 0;
    for (int i = 0; i < 4; i++)
        host().mouse_clip[i] = rect[i];
    host().mouse_clipped = true;
    return 1;
}

intptr_t host_key_message_data(bool down, bool repeat, uint32_t scan, bool extended, bool alt_down)
{
    uint32_t data = 1u | ((scan & 0xffu) << 16);
    if (extended)
        data |= 1u << 24;
    if (alt_down)
        data |= 1u << 29;
    if (repeat || !down)
        data |= 1u << 30;
    if (!down)
        data |= 1u << 31;
    return (intptr_t)data;
}

intptr_t host_mouse_position(int32_t x, int32_t y)
{
    return (intptr_t)(((uint32_t)y & 0xffffu) << 16 | ((uint32_t)x & 0xffffu));
}

void host_close()
{
    if (host().phase == PHASE_CLOSED) {
        // The count kept while closed starts again with the next window.
        host().cursor_count = 0;
        return;
    }
    if (host().phase == PHASE_OPEN)
        host_end_loop();
    host_timer_kill(host().audio_timer);
    host().audio_timer = 0;
    host().backend.load()->close();
    std::lock_guard<std::mutex> hold(host().lock);
    host().posted.clear();
    host().backend = nullptr;
    host().phase = PHASE_CLOSED;
    // Senders and clock steps still waiting go on.
    host_answer_all_locked();
    host_clock_close();
    host().proc = nullptr;
    host().cursor_count = 0;
    host().mouse_clipped = false;
}

// ---- the backends' side ----

void host_frame_changed()
{
    if (host().phase != PHASE_OPEN || host().kind != HOST_BACKEND_SDL)
        return;
    if (!host().frame_dirty.exchange(true))
        host_wake();
}

void host_post_key(bool down, uint32_t virtual_key, uint32_t scan, bool extended, bool repeat)
{
    scan &= 0x7f;
    bool &was_down = host().key_down[scan][extended ? 1 : 0];
    repeat = repeat || (down && was_down);
    was_down = down;
    if (scan == 0x38 && down)
        host().alt_down = true;
    bool alt = host().alt_down;
    if (scan == 0x38 && !down)
        host().alt_down = false;
    uint32_t message = alt ? (down ? HOST_WM_SYSKEYDOWN : HOST_WM_SYSKEYUP) : (down ? HOST_WM_KEYDOWN : HOST_WM_KEYUP);
    host_post_message(message, virtual_key, host_key_message_data(down, repeat, scan, extended, alt));
}

void host_post_mouse_move(int32_t x, int32_t y)
{
    if (host().mouse_clipped) {
        const int32_t *clip = host().mouse_clip;
        x = x < clip[0] ? clip[0] : x >= clip[2] ? clip[2] - 1 : x;
        y = y < clip[1] ? clip[1] : y >= clip[3] ? clip[3] - 1 : y;
    }
    host().mouse_x = x;
    host().mouse_y = y;
    host_post_message(HOST_WM_MOUSEMOVE, host().mouse_buttons, host_mouse_position(x, y));
}

void host_post_mouse_button(int button, bool down)
{
    uint32_t bit = button == 0 ? HOST_MK_LBUTTON : HOST_MK_RBUTTON;
    host().mouse_buttons = down ? (host().mouse_buttons | bit) : (host().mouse_buttons & ~bit);
    uint32_t message = button == 0 ? (down ? HOST_WM_LBUTTONDOWN : HOST_WM_LBUTTONUP)
                                   : (down ? HOST_WM_RBUTTONDOWN : HOST_WM_RBUTTONUP);
    host_post_message(message, host().mouse_buttons, host_mouse_position(host().mouse_x, host().mouse_y));
}

void host_post_activation(bool active)
{
    if (host().active.load(std::memory_order_relaxed) == active)
        return;
    host().active.store(active, std::memory_order_relaxed);
    host_post_message(HOST_WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// ---- message boxes ----

void host_message_box_window(const char *text, const char *caption)
{
    if (host().phase != PHASE_OPEN || host().kind == HOST_BACKEND_HEADLESS)
        return;
    host_box_text box{text, caption};
    if (host_is_window_thread())
        host().backend.load()->message_box(text, caption);
    else
        host_send_message(HOST_PRIVATE_MESSAGE_BOX, 0, reinterpret_cast<intptr_t>(&box));
}

int host_window_scale(int desktop_width, int desktop_height, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    const int scale = std::min(desktop_width / width, desktop_height / height);
    return scale > 1 ? scale : 1;
}

host_picture_fit host_fit_picture(int area_width, int area_height, int width, int height)
{
    if (width <= 0 || height <= 0 || area_width <= 0 || area_height <= 0)
        return {0, 0, area_width > 0 ? area_width : 0, area_height > 0 ? area_height : 0};
    host_picture_fit fit;
    // Compared as area_width / width against area_height / height.
    if ((int64_t)area_width * height <= (int64_t)area_height * width) {
        fit.width = area_width;
        fit.height = (int)((int64_t)height * area_width / width);
    } else {
        fit.height = area_height;
        fit.width = (int)((int64_t)width * area_height / height);
    }
    fit.x = (area_width - fit.width) / 2;
    fit.y = (area_height - fit.height) / 2;
    return fit;
}

int host_picture_coordinate(int window_position, int fit_start, int fit_size, int size)
{
    if (fit_size <= 0 || size <= 0 || window_position < fit_start)
        return 0;
    // The pixel's middle, (position - start + 1/2) * size / fit_size.
    const int64_t point = ((int64_t)(window_position - fit_start) * 2 + 1) * size / ((int64_t)fit_size * 2);
    return point >= size ? size - 1 : (int)point;
}

int host_window_coordinate(int picture_position, int fit_start, int fit_size, int size)
{
    if (fit_size <= 0 || size <= 0)
        return fit_start;
    // The point's middle, (position + 1/2) * fit_size / size.
    return fit_start + (int)(((int64_t)picture_position * 2 + 1) * fit_size / ((int64_t)size * 2));
}
