// Shared helpers of the window and scripted-clock tests: whole runs of the
// program entry, with a display that can always be made.
#pragma once
#include <cstdint>

#include "library/system/window.h"

// Request 17 (the display) succeeds.
inline void test_display_always_opens()
{
    window_set_request_handler(REQ_DISPLAY_CREATE, [](intptr_t lparam) -> intptr_t {
        reinterpret_cast<intptr_t *>(lparam)[0] = 1;
        return 0;
    });
}

// Runs win_main headless on the script file, with game as the game thread's
// simulator; win_main's result.
inline int32_t run_scripted_win_main(const char *script_path, int (*game)(int, char **),
                                     const char *command_line = "")
{
    test_display_always_opens();
    window_game_main = game;
    host_config config;
    config.script = script_path;
    return win_main(&config, nullptr, command_line, 1);
}
