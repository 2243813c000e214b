// The main window: the program entry, the message loop on the window thread,
// the window procedure, the game thread, activation, and the requests that
// other threads send to the window thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/host/host.h"

// Window-thread request codes. A request carries one word: the address of a
// block of intptr_t words on the sender's stack, or for some codes a value.
enum : uint32_t {
    REQ_HIDE_CURSOR = 0,
    REQ_NOTHING = 1,
    REQ_CLIP_CURSOR = 2,
    REQ_SET_CURSOR_POS = 3,
    REQ_SET_MODE = 4,
    REQ_PALETTE_SET_RGB8 = 5,
    REQ_PALETTE_SET_RGB6 = 6,
    REQ_PALETTE_SET_RUNS = 7,
    REQ_PALETTE_READ = 8,
    REQ_SURFACE_LOCK = 9,
    REQ_SURFACE_UNLOCK = 10,
    REQ_WAIT_VBLANK = 11,
    REQ_XOR_LINE = 12,
    REQ_XOR_LINE_PATTERN = 13,
    REQ_SOUND_CREATE = 14,
    REQ_SOUND_DUPLICATE = 15,
    REQ_SOUND_RELEASE = 16,
    REQ_DISPLAY_CREATE = 17,
    REQ_SOUND_DEVICE_CREATE = 18,
    REQ_DISPLAY_RELEASE = 19,
    REQ_SOUND_DEVICE_RELEASE = 20,
    REQ_DISPLAY_MODES = 21,
    REQ_SET_CURSOR_SHAPE = 22,
    REQ_COUNT = 23
};

// A request handler runs on the window thread with the request's word and
// returns the window procedure's result (0 for every code but 2).
using window_request_handler = intptr_t (*)(intptr_t lparam);

// Installs the handler of a request code; the module that owns the code
// installs it when it starts (an atomic word: another thread's request may
// be served meanwhile). A code without a handler answers its failure
// value: 0, and 0 in its block's result word (word 0 of codes 7, 9, 17, 18
// and 21, word 2 of codes 14 and 15) when the block is there.
void window_set_request_handler(uint32_t code, window_request_handler handler);

// Sends a request and waits until the window thread has served it; a request
// sent from the window thread itself is served at once. Before the window
// exists it is served on the calling thread. Codes above 22 change nothing
// and answer 0.
intptr_t window_request(uint32_t code, intptr_t lparam);

// Input messages of the window procedure, in the window system's form:
// key data carries the scan code in bits 16-23 and the extended-key flag in
// bit 24; mouse words carry x in the low and y in the high 16 bits of lparam
// and the button state in wparam. The modules that handle them install
// these; a null handler ignores the message.
//
// Every handler is an atomic word: the modules install theirs from the game
// thread while the window thread may already be delivering messages (and,
// on the program's own clock, running the timer), so the window thread sees
// either no handler or the whole one, never a torn or stale word.
enum : uint32_t {
    WM_LBUTTONDOWN_MSG = 0x0201,
    WM_LBUTTONUP_MSG = 0x0202,
    WM_RBUTTONDOWN_MSG = 0x0204,
    WM_RBUTTONUP_MSG = 0x0205
};
using window_key_handler = void (*)(uint32_t virtual_key, uint32_t key_data);
using window_mouse_handler = void (*)(uint32_t wparam, uint32_t lparam);
using window_button_handler = void (*)(uint32_t message, uint32_t wparam, uint32_t lparam);
using window_hook = void (*)();
extern std::atomic<window_key_handler> window_key_down_handler;
extern std::atomic<window_key_handler> window_key_up_handler;
extern std::atomic<window_mouse_handler> window_mouse_move_handler;
extern std::atomic<window_button_handler> window_mouse_button_handler;

// Activation hooks (null does nothing): sound channels and stream buffers
// pause when the application is left and resume when it comes back; the
// whole display (0, 0, display width, display height) goes on the repaint
// list without the full-redraw flag when it comes back.
extern std::atomic<window_hook> window_sound_pause_handler;
extern std::atomic<window_hook> window_sound_resume_handler;
extern std::atomic<window_hook> window_repaint_all_handler;
// Realises the display palette when the window system asks (full screen,
// while the display's primary surface and palette exist). Null: nothing.
extern std::atomic<window_hook> window_palette_realise_handler;

// Build settings, off: a captioned debugging window instead of the full
// screen; the joystick driving the pointer (mouse messages then ignored).
constexpr int32_t windowed_mode = 0;
constexpr int32_t joystick_pointer = 0;

// 1 while the application is the active one, 0 after deactivation; written
// only by the window procedure. While 0 the timer does not count and the
// scheduler holds every cooperative thread. (Tests set it to 1 themselves.)
extern std::atomic<int32_t> app_active;
// 0 until the first activation message has been seen.
extern int32_t app_activated_once;
// 1 once window_set_popup has made the window the full-screen display. Set
// by the thread that sets the display mode, read by the window thread.
extern std::atomic<int32_t> window_popup_done;
// The client rectangle (left, top, right, bottom) in screen coordinates,
// kept in windowed mode only.
extern int32_t window_client_rect[4];
// The desktop size read at window creation.
extern int32_t screen_size_x, screen_size_y;
// Cursor shapes loaded at window creation: CURSOR_1, CURSOR_MOVE,
// CURSOR_CLOSE, CURSOR_RESIZE, CURSOR_WAIT, CURSOR_ZOOM, CURSOR_WAYPOINT,
// CURSOR_ROTATE, CURSOR_TEXT, CURSOR_3D.
extern int32_t window_cursors[10];

// The simulator's start-up: argument 0 is "application", then the words of
// the command line. It ends its own thread and never returns to the game
// thread.
int z44_main(int argc, char **argv);
// What the game thread calls: z44_main in the program (tests put their own).
extern int (*window_game_main)(int argc, char **argv);

// The program entry: creates the window (0 when that fails), keeps the
// command line, starts the game thread, runs the message loop until the
// quit message, releases the devices and returns the quit message's code.
// The instance is the host configuration; a previous instance makes the
// window creation fail.
int32_t win_main(const host_config *instance, const void *previous_instance, const char *command_line,
                 int32_t show_command);

// Creates the window (opens the host on the calling thread, which becomes
// the window thread), loads the cursors, reads the desktop size and starts
// the timer; 1, or 0 when it fails.
int32_t window_create(const host_config *instance, const void *previous_instance, const char *command_line,
                      int32_t show_command);

// The window procedure (window thread).
intptr_t window_proc(uint32_t message, uintptr_t wparam, intptr_t lparam);

// The game thread: obtains the display (request 17; without it the message
// box "Error - Direct draw not available" and exit code 30) and the sound
// device (request 18), builds the arguments and calls the simulator.
void game_thread();

// The game thread's argument area: 32 slots of 64 bytes and the argument
// vector (at most 31 arguments, then a null).
enum : int32_t { GAME_ARG_SLOTS = 32, GAME_ARG_SIZE = 64, GAME_ARG_MAX = 31 };
struct game_args {
    char text[GAME_ARG_SLOTS][GAME_ARG_SIZE];
    char *argv[GAME_ARG_SLOTS];
    int32_t argc;
    int32_t dropped;     // words beyond the 30th, not passed
    int32_t shortened;   // words cut to 63 characters
};
// Argument 0 "application", then the command line split at each blank
// (0x20 only; two blanks in a row give an empty argument; an empty command
// line gives no argument). More than 30 words: the rest are dropped; a word
// longer than 63 characters is cut to 63.
void game_args_split(const char *command_line, game_args *args);

// Releases the devices once: request 20, request 19, then stops the timer.
void devices_release();
// Test processes only (the program has one window for its life): no request
// handler, hook or game routine, the application inactive and never
// activated, and the devices not yet released.
void window_reset();

// Makes the window the full-screen display (once, until restored).
void window_set_popup();
// Puts the window back to its small start-up form.
void window_restore_small();
// The outline of the 320x200 start-up frame; the host window has no
// start-up frame, so it draws nothing.
void window_draw_frame(int32_t black);
// The request 0 effect: hides the system cursor (unless windowed_mode) by
// lowering its display count until it is negative.
void window_hide_cursor();
// The request 22 effect: shows the cursor of a shape (2 CURSOR_MOVE ...
// 10 CURSOR_3D; any other value CURSOR_1).
void window_select_cursor(intptr_t shape);
// Ends the program in an orderly way (no path calls it): releases the
// devices, restores the small window, ends the cooperative threads, shows
// "Ketra finished" and ends the process with 0 (the exit list runs then).
[[noreturn]] void program_exit();
