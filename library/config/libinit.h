// Library start-up: brings the engine library up in a fixed order before the
// simulator does anything else.
#pragma once
#include <cstdint>

// The start-up steps of modules that join the library apart from this one.
// Each is called in its place in the order below; a null step is skipped.
struct libinit_hook_table {
    void (*ticks_restart)();
    void (*thread_init)();
    void (*mouse_init)();
    void (*joy_init)();
    void (*maths_init)();
    void (*ui_init)();
};
extern libinit_hook_table libinit_hooks;

// In this order: debug_init; ticks_restart; cd_find_drive with the marker
// file name (the CD root); thread_init (the caller becomes "System");
// mouse_init; an empty exit callback; prefs_load of "prefs.cfg"; joy_init;
// an empty step; maths_init; ui_init; the network start-up hook.
// At exit the callbacks run newest first: the UI's, the joystick's, the
// preferences (saved), the library's empty one, the mouse's, debug's.
void library_init(const char *cd_marker);

// Returns 0.
int32_t libinit_zero();
