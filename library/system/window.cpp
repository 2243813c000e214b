// The main window and the window thread. The window thread is the process's
// first thread: it runs the message loop, turns host events into the window
// procedure's key, mouse and activation handling, and serves the numbered
// requests of the other threads, which wait until theirs is served.
#include "library/system/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <pthread.h>

#include "library/system/exit.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "platform/host/message_box.h"

std::atomic<int32_t> app_active;
int32_t app_activated_once;
std::atomic<int32_t> window_popup_done;
int32_t window_client_rect[4];
int32_t screen_size_x, screen_size_y;
// window_create fills each entry with its own index (0 to 9), and that value is what
// host_cursor_select receives, so a shape's entry is its position in the cursor enum below.
int32_t window_cursors[10];

std::atomic<window_key_handler> window_key_down_handler;
std::atomic<window_key_handler> window_key_up_handler;
std::atomic<window_mouse_handler> window_mouse_move_handler;
std::atomic<window_button_handler> window_mouse_button_handler;
std::atomic<window_hook> window_sound_pause_handler;
std::atomic<window_hook> window_sound_resume_handler;
std::atomic<window_hook> window_repaint_all_handler;
std::atomic<window_hook> window_palette_realise_handler;
int (*window_game_main)(int, char **);

namespace {

// Indexed by request code. Each entry is loaded once per request, so a handler installed by
// another thread while a request is being served is used from the next request on.
std::atomic<window_request_handler> request_handlers[REQ_COUNT];

// The block word that receives a request's result, for the codes that have
// one; -1 for the others. A request without a handler writes 0 there.
const int8_t request_result_word[REQ_COUNT] = {-1, -1, -1, -1, -1, -1, -1, 0, -1, 0, -1, -1,
                                               -1, -1, 2,  2,  -1, 0,  0, -1, -1, 0, -1};

// The command line as the program entry received it, kept for the game
// thread (never freed: the game thread may read it while the process ends).
char *window_command_line;
// Guards devices_release so that the two release requests and timer_stop happen only once.
// window_create and window_reset clear it.
bool window_devices_released;

// The cursor resources by shape, in the order they are loaded.
enum : int32_t {
    // The values 0 to 9 index window_cursors. window_select_cursor maps request shapes 2 to 10
    // onto 1 to 9, that is CURSOR_MOVE to CURSOR_3D.
    CURSOR_1, CURSOR_MOVE, CURSOR_CLOSE, CURSOR_RESIZE, CURSOR_WAIT,
    CURSOR_ZOOM, CURSOR_WAYPOINT, CURSOR_ROTATE, CURSOR_TEXT, CURSOR_3D
};

// The Alt key's key-up message, as the window system would send it.
constexpr uint32_t ALT_SCAN = 0x38;

// Serves one request code. A code of REQ_COUNT or more does nothing and answers 0. A code with no
// handler writes 0 into its result word when it has one and the block address is non-zero. For
// example, code 14 with no handler sets block[2] to 0. Only REQ_CLIP_CURSOR passes the handler's
// return value on; every other code answers 0.
intptr_t window_serve_request(uint32_t code, intptr_t lparam)
{
    if (code >= REQ_COUNT)
        return 0;
    window_request_handler handler = request_handlers[code].load();
    if (handler == nullptr) {
        int word = request_result_word[code];
        if (word >= 0 && lparam != 0)
            reinterpret_cast<intptr_t *>(lparam)[word] = 0;
        return 0;
    }
    intptr_t result = handler(lparam);
    return code == REQ_CLIP_CURSOR ? result : 0;
}

// Loads the hook once and calls it only when it is non-null.
void window_hook_call(const std::atomic<window_hook> &hook)
{
    if (window_hook routine = hook.load())
        routine();
}

// The first activation only marks the application active, with no resume, repaint or key-up. Later
// activations resume sound and repaint only after window_set_popup has run. Deactivation runs the
// pause hook before app_active drops to 0.
void window_activate(uintptr_t active)
{
    if (active != 0) {
        if (app_activated_once == 0) {
            app_activated_once = 1;
            app_active = 1;
            return;
        }
        if (window_popup_done == 1) {
            window_hook_call(window_sound_resume_handler);
            window_hook_call(window_repaint_all_handler);
            // The Alt held for the switch to another application must not
            // stay down.
            if (window_key_handler key_up = window_key_up_handler.load())
                key_up(HOST_VK_MENU, (uint32_t)host_key_message_data(false, false, ALT_SCAN, false, true));
        }
        app_active = 1;
        return;
    }
    window_hook_call(window_sound_pause_handler);
    app_active = 0;
}

// A null command line is kept as an empty string, and the copy includes the terminator. If malloc
// fails, window_command_line stays null, and game_args_split then yields only argument 0.
void window_keep_command_line(const char *command_line)
{
    if (command_line == nullptr)
        command_line = "";
    size_t length = std::strlen(command_line);
    window_command_line = static_cast<char *>(std::malloc(length + 1));
    if (window_command_line != nullptr)
        std::memcpy(window_command_line, command_line, length + 1);
}

// Adapts game_thread to the pthread start signature.
void *window_game_thread_start(void *)
{
    game_thread();
    return nullptr;
}

// The game thread is a plain system thread with the default stack; the
// simulator may end it from inside (it becomes the cooperative thread
// "System").
void window_start_game_thread()
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The thread is detached, so nothing joins it and its resources go when it ends.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t handle;
    // If the thread cannot be created, the process shows a message box and ends with code 10.
    if (pthread_create(&handle, &attributes, window_game_thread_start, nullptr) != 0) {
        host_message_box("Cannot start the game thread", "Ketra Error");
        exit_process(10);
    }
    pthread_attr_destroy(&attributes);
}

} // namespace

// Codes of REQ_COUNT or more are ignored without notice.
void window_set_request_handler(uint32_t code, window_request_handler handler)
{
    if (code < REQ_COUNT)
        request_handlers[code].store(handler);
}

// Before host_open succeeds there is no window thread, so the request runs directly on the caller.
// Afterwards it travels as HOST_WM_USER with the code in wparam, and window_proc hands it back to
// window_serve_request on the window thread.
intptr_t window_request(uint32_t code, intptr_t lparam)
{
    if (!host_is_open())
        return window_serve_request(code, lparam);
    return host_send_message(HOST_WM_USER, code, lparam);
}

intptr_t window_proc(uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case HOST_WM_DESTROY:
        // The quit message makes host_get_message return false, which ends the loop in win_main.
        host_post_quit(0);
        return host_default_window_proc(message, wparam, lparam);
    case HOST_WM_MOVE:
    case HOST_WM_SIZE:
        // Only the debugging window keeps its client rectangle; the
        // full-screen window has none to keep.
        return 0;
    case HOST_WM_PAINT:
    case HOST_WM_QUERYDRAGICON:
    case HOST_WM_TIMER:
        return 0;
    case HOST_WM_ACTIVATEAPP:
        window_activate(wparam);
        return 0;
    case HOST_WM_KEYDOWN:
    case HOST_WM_SYSKEYDOWN:
        if (window_key_handler key_down = window_key_down_handler.load())
            key_down((uint32_t)wparam, (uint32_t)lparam);
        return 0;
    case HOST_WM_KEYUP:
    case HOST_WM_SYSKEYUP:
        if (window_key_handler key_up = window_key_up_handler.load())
            key_up((uint32_t)wparam, (uint32_t)lparam);
        return 0;
    case HOST_WM_MOUSEMOVE:
        // Mouse moves reach the handler only while joystick_pointer is 0.
        if (window_mouse_handler move = window_mouse_move_handler.load(); !joystick_pointer && move != nullptr)
            move((uint32_t)wparam, (uint32_t)lparam);
        return 0;
    case HOST_WM_LBUTTONDOWN:
    case HOST_WM_LBUTTONUP:
    case HOST_WM_RBUTTONDOWN:
    case HOST_WM_RBUTTONUP:
        if (window_button_handler button = window_mouse_button_handler.load(); !joystick_pointer && button != nullptr)
            button(message, (uint32_t)wparam, (uint32_t)lparam);
        return 0;
    case HOST_WM_QUERYNEWPALETTE:
        // Palette realisation happens only in full-screen builds.
        if (!windowed_mode)
            window_hook_call(window_palette_realise_handler);
        return 0;
    case HOST_WM_USER:
        return window_serve_request((uint32_t)wparam, lparam);
    default:
        return host_default_window_proc(message, wparam, lparam);
    }
}

// A previous instance fails the call before anything is opened. A null instance leaves config
// default-constructed. The timer starts only after the window procedure is installed and the popup
// state is reset, and timer_start's result is not checked.
int32_t window_create(const host_config *instance, const void *previous_instance, const char *, int32_t)
{
    if (previous_instance != nullptr)
        return 0;
    host_config config;
    if (instance != nullptr)
        config = *instance;
    for (int32_t i = 0; i < 10; i++)
        window_cursors[i] = i;
    if (!host_open(config, "Z44 for Win95"))
        return 0;
    host_set_window_proc(window_proc);
    host_desktop_size(&screen_size_x, &screen_size_y);
    window_popup_done = 0;
    window_draw_frame(1);
    timer_start();
    host_cursor_select(window_cursors[CURSOR_1]);
    window_devices_released = false;
    return 1;
}

int32_t win_main(const host_config *instance, const void *previous_instance, const char *command_line,
                 int32_t show_command)
{
    if (!window_create(instance, previous_instance, command_line, show_command))
        return 0;
    // The command line must be stored before the game thread starts, because game_thread reads
    // window_command_line.
    window_keep_command_line(command_line);
    window_start_game_thread();
    host_message message{};
    // Every message goes straight to window_proc. The loop's last message is the quit message,
    // whose wparam carries the code posted on HOST_WM_DESTROY (0), and that code is returned after
    // the devices are released.
    while (host_get_message(&message))
        window_proc(message.message, message.wparam, message.lparam);
    devices_release();
    return (int32_t)message.wparam;
}

// Every blank ends a word. With the input "a  b" (two blanks) the result is "application", "a",
// "", "b" and argc is 4, and a trailing blank adds a final empty argument. Words go into slots 1
// to 30 while argc is below 31, later words only raise dropped, and a 70-character word is copied
// as its first 63 characters and raises shortened by 1.
void game_args_split(const char *command_line, game_args *args)
{
    std::memset(args, 0, sizeof *args);
    std::strcpy(args->text[0], "application");
    args->argv[0] = args->text[0];
    args->argc = 1;
    if (command_line == nullptr || *command_line == '\0')
        return;
    const char *word = command_line;
    for (;;) {
        const char *end = std::strchr(word, ' ');
        size_t length = end != nullptr ? (size_t)(end - word) : std::strlen(word);
        if (args->argc < GAME_ARG_MAX) {
            if (length > GAME_ARG_SIZE - 1) {
                length = GAME_ARG_SIZE - 1;
                args->shortened++;
            }
            char *slot = args->text[args->argc];
            std::memcpy(slot, word, length);
            slot[length] = '\0';
            args->argv[args->argc++] = slot;
        } else {
            args->dropped++;
        }
        if (end == nullptr)
            break;
        word = end + 1;
    }
    // argc is at most 31, so this null lands in argv[31], the last of the 32 entries.
    args->argv[args->argc] = nullptr;
}

// The display request must succeed before anything else happens. The sound device's result is not
// checked. If window_game_main is null, the thread simply returns after building the arguments.
void game_thread()
{
    intptr_t block[1] = {0};
    window_request(REQ_DISPLAY_CREATE, reinterpret_cast<intptr_t>(block));
    // block[0] is 0 both when the display handler fails and when no handler is installed, because
    // code 17's result word is word 0.
    if (block[0] == 0) {
        host_message_box("Error - Direct draw not available", "Ketra Error");
        exit_process(30);
    }
    intptr_t sound_block[1] = {0};
    window_request(REQ_SOUND_DEVICE_CREATE, reinterpret_cast<intptr_t>(sound_block));

    // Never freed: the simulator keeps the argument vector.
    game_args *args = new game_args;
    game_args_split(window_command_line, args);
    if (args->dropped > 0)
        std::fprintf(stderr, "z44: %d command-line words after the first %d were ignored\n", args->dropped,
                     GAME_ARG_MAX - 1);
    if (args->shortened > 0)
        std::fprintf(stderr, "z44: %d command-line words were cut to %d characters\n", args->shortened,
                     GAME_ARG_SIZE - 1);
    if (window_game_main != nullptr)
        window_game_main(args->argc, args->argv);
}

// Releases in this order: the sound device (20), then the display (19), then the timer. The flag
// is set before the requests, so a second call, even one made during the release, returns at once.
void devices_release()
{
    if (window_devices_released)
        return;
    window_devices_released = true;
    window_request(REQ_SOUND_DEVICE_RELEASE, 0);
    window_request(REQ_DISPLAY_RELEASE, 0);
    timer_stop();
}

// window_popup_done moves only from 0 to 1 here and from 1 to 0 in window_restore_small, so
// repeated calls of either do nothing.
void window_set_popup()
{
    if (window_popup_done != 0)
        return;
    window_draw_frame(0);
    host_window_show();
    window_popup_done = 1;
}

void window_restore_small()
{
    if (window_popup_done != 1)
        return;
    window_draw_frame(1);
    window_popup_done = 0;
}

void window_draw_frame(int32_t) {}

// Clears only the handlers, hooks and state flags; the kept command line, desktop size and cursor
// table are left as they are.
void window_reset()
{
    for (std::atomic<window_request_handler> &handler : request_handlers)
        handler.store(nullptr);
    for (std::atomic<window_key_handler> *hook : {&window_key_down_handler, &window_key_up_handler})
        hook->store(nullptr);
    window_mouse_move_handler = nullptr;
    window_mouse_button_handler = nullptr;
    for (std::atomic<window_hook> *hook : {&window_sound_pause_handler, &window_sound_resume_handler,
                                           &window_repaint_all_handler, &window_palette_realise_handler})
        hook->store(nullptr);
    window_game_main = nullptr;
    app_active = 0;
    app_activated_once = 0;
    window_popup_done = 0;
    window_devices_released = false;
}

void window_hide_cursor()
{
    if (windowed_mode)
        return;
    while (host_cursor_show(false) >= 0) {
    }
}

void window_select_cursor(intptr_t shape)
{
    // Shape 2 gives index 1 (CURSOR_MOVE) and shape 10 gives index 9 (CURSOR_3D); 0, 1, 11 or any
    // other value give CURSOR_1.
    int32_t cursor = shape >= 2 && shape <= 10 ? (int32_t)shape - 1 : CURSOR_1;
    host_cursor_select(window_cursors[cursor]);
}

// The exit list runs first, then sound and display are released directly rather than through
// devices_release, then the timer stops, the window is restored and the cooperative threads end,
// all before the final message box and exit code 0.
void program_exit()
{
    exit_run();
    window_request(REQ_SOUND_DEVICE_RELEASE, 0);
    window_request(REQ_DISPLAY_RELEASE, 0);
    timer_stop();
    window_restore_small();
    thread_terminate_all();
    host_message_box("Ketra finished", "Ketra Title");
    exit_process(0);
}
