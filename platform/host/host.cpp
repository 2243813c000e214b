// The window thread's message queue: posted messages wait in a queue, sent
// messages are served by the window thread while the sender waits, and host
// events are pumped from the backend when nothing else is due.
#include "platform/host/host.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/host/backend.h"
#include "platform/host/script.h"

namespace {

// A message box asked for off the window thread travels as this message.
constexpr uint32_t HOST_PRIVATE_MESSAGE_BOX = 0x8001;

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
    std::atomic<int> phase{PHASE_CLOSED};
    const host_backend_table *backend = nullptr;
    host_backend_kind kind = HOST_BACKEND_HEADLESS;
    std::thread::id window_thread;
    std::atomic<host_window_proc> proc{nullptr};
    std::atomic<bool> frame_dirty{false};
    std::chrono::steady_clock::time_point opened;
    host_script script;
    int32_t cursor_count = 0;
    // Input state carried by the messages.
    bool alt_down = false;
    bool key_down[128][2] = {};
    int32_t mouse_x = 0, mouse_y = 0;
    uint32_t mouse_buttons = 0;
    bool mouse_clipped = false;
    int32_t mouse_clip[4] = {};   // left, top, right, bottom (outside)
    bool active = false;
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

intptr_t host_dispatch(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == HOST_PRIVATE_MESSAGE_BOX) {
        const host_box_text *box = reinterpret_cast<const host_box_text *>(lparam);
        if (host().backend != nullptr)
            host().backend->message_box(box->text, box->caption);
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

// The loop has ended: senders still waiting get 0.
void host_end_loop()
{
    std::lock_guard<std::mutex> hold(host().lock);
    host().phase = PHASE_ENDED;
    for (host_sent *request : host().sent) {
        request->result = 0;
        request->done = true;
    }
    host().sent.clear();
    host().served.notify_all();
}

void host_wake()
{
    if (host().backend != nullptr)
        host().backend->wake();
}

bool host_begin(const host_config &config, const char *title, bool want_window)
{
    if (host().phase != PHASE_CLOSED)
        return false;
    host().window_thread = std::this_thread::get_id();
    host().opened = std::chrono::steady_clock::now();
    host().active = false;
    host().alt_down = false;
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
    // The window is up: the first activation comes at once, so that the game
    // never starts frozen.
    host_post_activation(true);
    return true;
}

} // namespace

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
    return host_begin(config, title, !config.headless && config.script == nullptr && have_display);
}

bool host_open_headless_script(const char *script_text)
{
    std::string error;
    if (!host_script_parse(script_text, host().script, error)) {
        std::fprintf(stderr, "z44: script: %s\n", error.c_str());
        return false;
    }
    host_config config;
    config.headless = true;
    return host_begin(config, "", false);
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

bool host_get_message(host_message *message)
{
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
        if (host().frame_dirty.exchange(false))
            host().backend->present();
        host().backend->pump(100);
    }
}

intptr_t host_default_window_proc(uint32_t message, uintptr_t, intptr_t)
{
    if (message == HOST_WM_CLOSE && host().phase == PHASE_OPEN) {
        host_dispatch(HOST_WM_DESTROY, 0, 0);
        host().backend->window_destroy();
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
    host().backend->desktop_size(width, height);
}

void host_window_show()
{
    if (host().phase == PHASE_OPEN)
        host().backend->window_show();
}

int32_t host_cursor_show(bool show)
{
    host().cursor_count += show ? 1 : -1;
    if (host().phase == PHASE_OPEN)
        host().backend->cursor_visible(host().cursor_count >= 0);
    return host().cursor_count;
}

void host_cursor_select(int32_t shape)
{
    if (host().phase == PHASE_OPEN && shape >= 0 && shape <= 9)
        host().backend->cursor_select(shape);
}

void host_cursor_set_position(int32_t x, int32_t y)
{
    if (host().phase != PHASE_OPEN)
        return;
    if (host().backend->cursor_warp != nullptr)
        host().backend->cursor_warp(x, y);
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
    if (host().phase == PHASE_CLOSED)
        return;
    if (host().phase == PHASE_OPEN)
        host_end_loop();
    host().backend->close();
    std::lock_guard<std::mutex> hold(host().lock);
    host().posted.clear();
    host().backend = nullptr;
    host().phase = PHASE_CLOSED;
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

int64_t host_time_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - host().opened)
        .count();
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
    if (host().active == active)
        return;
    host().active = active;
    host_post_message(HOST_WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// ---- message boxes ----

void host_message_box_window(const char *text, const char *caption)
{
    if (host().phase != PHASE_OPEN || host().kind == HOST_BACKEND_HEADLESS)
        return;
    host_box_text box{text, caption};
    if (host_is_window_thread())
        host().backend->message_box(text, caption);
    else
        host_send_message(HOST_PRIVATE_MESSAGE_BOX, 0, reinterpret_cast<intptr_t>(&box));
}
