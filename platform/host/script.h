// The headless backend's script: timed events in a text file, one a line
// (docs/headless.md gives the format).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum host_script_kind : int32_t {
    SCRIPT_KEY_DOWN,
    SCRIPT_KEY_UP,
    SCRIPT_MOUSE_MOVE,
    SCRIPT_MOUSE_DOWN,
    SCRIPT_MOUSE_UP,
    SCRIPT_JOY_AXIS,
    SCRIPT_JOY_BUTTON,
    SCRIPT_JOY_HAT,
    SCRIPT_FOCUS,
    SCRIPT_SHOT,
    SCRIPT_QUIT,
    SCRIPT_FRAME_TICKS
};

struct host_script_event {
    int64_t time_ms = 0;        // since the host opened
    host_script_kind kind = SCRIPT_QUIT;
    // Keys: set-1 scan code, extended flag, virtual key (0 when not given).
    // Mouse move: a = x, b = y. Mouse buttons: a = 0 left, 1 right.
    // Joystick: a = axis (0-5) or button (0-31), b = value (0-65535) or 0/1;
    // hat: a = point of view (hundredths of a degree, 0xFFFF at rest).
    // Focus: a = 1 in, 0 out.
    uint32_t scan = 0;
    bool extended = false;
    uint32_t virtual_key = 0;
    int32_t a = 0, b = 0;
    std::string path;           // shot
    std::vector<int32_t> frame_ticks; // frame_ticks: the frames' ticks in turn
    int line = 0;               // line in the script, for messages
};

struct host_script {
    std::vector<host_script_event> events;   // in time order (stable)
    bool uses_joystick = false;
    bool uses_joystick_hat = false;
};

// Parses a script; false with "line N: reason" in error on a bad line.
bool host_script_parse(const std::string &text, host_script &script, std::string &error);

// Reads and parses a script file; false with "FILE: line N: reason",
// "FILE: cannot read" or "FILE: is a folder, not a script" in error.
bool host_script_load(const char *path, host_script &script, std::string &error);
