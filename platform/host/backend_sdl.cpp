// The SDL backend: one window showing the latest frame scaled to its size
// (the whole desktop, or a scaled window with --window), SDL keyboard,
// mouse, focus and joystick events turned into window messages.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/host/backend.h"
#include "platform/host/joystick.h"
#include "platform/host/keymap.h"
#include "platform/host/present.h"

namespace {

struct sdl_state {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    int texture_width = 0, texture_height = 0;
    int frame_width = 640, frame_height = 480;
    uint32_t wake_event = 0;
    SDL_Joystick *joystick = nullptr;
    SDL_Cursor *cursors[10] = {};
    std::vector<uint32_t> pixels;
};

// Never destroyed: the process may exit from another thread while the
// window thread still draws.
sdl_state &sdl = *new sdl_state;

// Cursor shapes as the system draws them (the game draws its own pointer
// and hides this one).
const SDL_SystemCursor sdl_cursor_shapes[10] = {
    SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_SIZEALL,   SDL_SYSTEM_CURSOR_NO,   SDL_SYSTEM_CURSOR_SIZENWSE,
    SDL_SYSTEM_CURSOR_WAIT,    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_SIZEALL,
    SDL_SYSTEM_CURSOR_IBEAM,   SDL_SYSTEM_CURSOR_CROSSHAIR,
};

// Opens a stick and publishes where it stands: the axes it has, its first
// hat, no button down.
void sdl_joystick_open(int device)
{
    sdl.joystick = SDL_JoystickOpen(device);
    if (sdl.joystick == nullptr) {
        host_joystick_set_present(false);
        return;
    }
    int axes = SDL_JoystickNumAxes(sdl.joystick);
    int hats = SDL_JoystickNumHats(sdl.joystick);
    host_joystick_set_present(true, axes < 0 ? 0 : axes, hats > 0);
    for (int axis = 0; axis < axes && axis < 6; axis++)
        host_joystick_set_axis(axis, host_joystick_axis_from_sdl(SDL_JoystickGetAxis(sdl.joystick, axis)));
    if (hats > 0)
        host_joystick_set_pov(host_joystick_pov_from_hat(SDL_JoystickGetHat(sdl.joystick, 0)));
}

// Where the window opens and how big: the whole desktop, or the picture
// scaled by the largest whole factor that fits the desktop's usable area
// (its panels left out), centred: 1280 x 960 on a 1280 x 1024 desktop.
struct sdl_window_place {
    int x, y, width, height;
    uint32_t flags;
};

sdl_window_place sdl_window_placement(const host_config &config)
{
    SDL_Rect desktop = {0, 0, config.width, config.height};
    SDL_DisplayMode mode;
    if (SDL_GetDisplayBounds(0, &desktop) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        desktop.w = mode.w;
        desktop.h = mode.h;
    }
    if (!config.windowed) {
        // A full-screen window is made at the desktop's size and place, not
        // made small and then enlarged: without a window manager nobody
        // enlarges it, while SDL takes it for as big as the desktop and
        // scales the picture for a window that is not there (the player saw
        // a part of a bigger picture, and the pointer missed).
        return {desktop.x, desktop.y, desktop.w, desktop.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_FULLSCREEN_DESKTOP};
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = desktop;
    const int scale = host_window_scale(usable.w, usable.h, config.width, config.height);
    return {(int)SDL_WINDOWPOS_CENTERED, (int)SDL_WINDOWPOS_CENTERED, config.width * scale, config.height * scale,
            SDL_WINDOW_RESIZABLE};
}

bool sdl_open(const host_config &config, const char *title, const host_script *)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that gives the window the focus is a click, for the menus
    // as for the flight (SDL drops a click that comes within a
    // few milliseconds of the focus, which is how a click lands on a window
    // with no window manager: the focus follows the pointer).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "z44: SDL video: %s\n", SDL_GetError());
        return false;
    }
    sdl_window_place place = sdl_window_placement(config);
    sdl.window = SDL_CreateWindow(title, place.x, place.y, place.width, place.height, place.flags);
    if (sdl.window != nullptr)
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (sdl.renderer == nullptr) {
        std::fprintf(stderr, "z44: SDL window: %s\n", SDL_GetError());
        if (sdl.window != nullptr)
            SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    sdl.frame_width = config.width;
    sdl.frame_height = config.height;
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderPresent(sdl.renderer);
    SDL_StopTextInput();
    sdl.wake_event = SDL_RegisterEvents(1);
    // A joystick is optional: without the subsystem there is none.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
        sdl_joystick_open(0);
    return true;
}

void sdl_present()
{
    if (sdl.renderer == nullptr)
        return;
    int width, height;
    SDL_RenderClear(sdl.renderer);
    if (host_latest_frame(sdl.pixels, width, height)) {
        if (sdl.texture == nullptr || width != sdl.texture_width || height != sdl.texture_height) {
            if (sdl.texture != nullptr)
                SDL_DestroyTexture(sdl.texture);
            sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width,
                                            height);
            sdl.texture_width = width;
            sdl.texture_height = height;
        }
        sdl.frame_width = width;
        sdl.frame_height = height;
        int output_width, output_height;
        if (sdl.texture != nullptr &&
            SDL_GetRendererOutputSize(sdl.renderer, &output_width, &output_height) == 0) {
            const host_picture_fit fit = host_fit_picture(output_width, output_height, width, height);
            const SDL_Rect where = {fit.x, fit.y, fit.width, fit.height};
            SDL_UpdateTexture(sdl.texture, nullptr, sdl.pixels.data(), width * 4);
            SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &where);
        }
    }
    SDL_RenderPresent(sdl.renderer);
}

// Where the latest frame shows in the window (in the window's own
// coordinates, which the mouse and the warp use).
host_picture_fit sdl_window_fit()
{
    int width = sdl.frame_width, height = sdl.frame_height;
    if (sdl.window != nullptr)
        SDL_GetWindowSize(sdl.window, &width, &height);
    return host_fit_picture(width, height, sdl.frame_width, sdl.frame_height);
}

// The pointer at (x, y) of the window, on the picture point shown there.
void sdl_post_mouse_move(int32_t x, int32_t y)
{
    const host_picture_fit fit = sdl_window_fit();
    host_post_mouse_move(host_picture_coordinate(x, fit.x, fit.width, sdl.frame_width),
                         host_picture_coordinate(y, fit.y, fit.height, sdl.frame_height));
}

void sdl_event(const SDL_Event &event)
{
    uint32_t virtual_key, scan;
    bool extended;
    switch (event.type) {
    case SDL_QUIT:
        host_post_message(HOST_WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            host_post_activation(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            host_post_activation(false);
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            sdl_present();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (host_keymap_sdl(event.key.keysym.scancode, &virtual_key, &scan, &extended))
            host_post_key(event.type == SDL_KEYDOWN, virtual_key, scan, extended, event.key.repeat != 0);
        break;
    case SDL_MOUSEMOTION:
        sdl_post_mouse_move(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
            sdl_post_mouse_move(event.button.x, event.button.y);
            host_post_mouse_button(event.button.button == SDL_BUTTON_LEFT ? 0 : 1,
                                   event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_JOYDEVICEADDED:
        if (sdl.joystick == nullptr)
            sdl_joystick_open(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        if (sdl.joystick != nullptr && SDL_JoystickInstanceID(sdl.joystick) == event.jdevice.which) {
            SDL_JoystickClose(sdl.joystick);
            sdl.joystick = nullptr;
            host_joystick_set_present(false);
        }
        break;
    case SDL_JOYAXISMOTION:
        if (sdl.joystick != nullptr && SDL_JoystickInstanceID(sdl.joystick) == event.jaxis.which)
            host_joystick_set_axis(event.jaxis.axis, host_joystick_axis_from_sdl(event.jaxis.value));
        break;
    case SDL_JOYHATMOTION:
        if (sdl.joystick != nullptr && SDL_JoystickInstanceID(sdl.joystick) == event.jhat.which && event.jhat.hat == 0)
            host_joystick_set_pov(host_joystick_pov_from_hat(event.jhat.value));
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (sdl.joystick != nullptr && SDL_JoystickInstanceID(sdl.joystick) == event.jbutton.which)
            host_joystick_set_button(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    default:
        break;
    }
}

void sdl_pump(int32_t wait_ms)
{
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, wait_ms))
        return;
    do
        sdl_event(event);
    while (SDL_PollEvent(&event));
}

void sdl_wake()
{
    SDL_Event event = {};
    event.type = sdl.wake_event;
    SDL_PushEvent(&event);
}

void sdl_message_box(const char *text, const char *caption)
{
    SDL_ShowSimpleMessageBox(0, caption, text, sdl.window);
}

void sdl_cursor_visible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void sdl_cursor_select(int32_t shape)
{
    if (sdl.cursors[shape] == nullptr)
        sdl.cursors[shape] = SDL_CreateSystemCursor(sdl_cursor_shapes[shape]);
    if (sdl.cursors[shape] != nullptr)
        SDL_SetCursor(sdl.cursors[shape]);
}

// The picture's (x, y) on the window: the middle of the point's block.
void sdl_cursor_warp(int32_t x, int32_t y)
{
    if (sdl.window == nullptr)
        return;
    const host_picture_fit fit = sdl_window_fit();
    SDL_WarpMouseInWindow(sdl.window, host_window_coordinate(x, fit.x, fit.width, sdl.frame_width),
                          host_window_coordinate(y, fit.y, fit.height, sdl.frame_height));
}

void sdl_desktop_size(int32_t *width, int32_t *height)
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 640;
        *height = 480;
    }
}

void sdl_window_show()
{
    if (sdl.window != nullptr) {
        SDL_ShowWindow(sdl.window);
        SDL_RaiseWindow(sdl.window);
    }
}

void sdl_window_destroy()
{
    if (sdl.texture != nullptr)
        SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer != nullptr)
        SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window != nullptr)
        SDL_DestroyWindow(sdl.window);
    sdl.texture = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
}

void sdl_close()
{
    sdl_window_destroy();
    for (SDL_Cursor *&cursor : sdl.cursors) {
        if (cursor != nullptr)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (sdl.joystick != nullptr)
        SDL_JoystickClose(sdl.joystick);
    sdl.joystick = nullptr;
    host_joystick_set_present(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
}

const host_backend_table sdl_table = {
    "sdl",           sdl_open,          sdl_pump,           sdl_wake,
    sdl_present,     sdl_message_box,   sdl_cursor_visible, sdl_cursor_select,
    sdl_desktop_size, sdl_window_show,  sdl_window_destroy, sdl_close,
    sdl_cursor_warp,  nullptr,
};

} // namespace

const host_backend_table *host_backend_sdl() { return &sdl_table; }
