/*
 * Prepares a program before the window thread runs. devices_install registers the display and
 * sound request handlers, sets up input, and points the scheduler's per-thread hooks at the
 * screen, clip and 2D-view save and restore calls. devices_run_program separates the host's
 * options from the game's words, installs the devices, hands the game to win_main and then ends
 * the process through exit_process.
 */
#include "library/system/devices.h"

#include <string>

#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/sound/dsound.h"
#include "library/system/input.h"
#include "library/system/exit.h"
#include "library/system/thread.h"
#include "library/system/window.h"

void devices_install()
{
    ddraw_install_requests();
    dsound_install_requests();
    input_init();
    thread_screen_current_hook = screen_current;
    thread_screen_select_hook = screen_select;
    thread_clip_save_hook = screen_clip_save;
    thread_clip_restore_hook = screen_clip_restore;
    thread_view2d_save_hook = view2d_thread_save;
    thread_view2d_restore_hook = view2d_thread_restore;
}

int devices_run_program(int argc, char **argv, int (*game)(int argc, char **argv))
{
    host_config config;
    std::string command_line;
    for (int i = 1; i < argc; i++) {
        if (host_config_option(argc, argv, &i, &config))
            continue;
        if (!command_line.empty())
            command_line += ' ';
        command_line += argv[i];
    }
    devices_install();
    window_game_main = game;
    int32_t code = win_main(&config, nullptr, command_line.c_str(), 1);
    // A closed host after win_main means no window was made; the process then returns 2 normally
    // instead of going through exit_process.
    if (!host_is_open())
        return 2;
    // The cooperative threads may still run: end without tearing down the
    // objects they use.
    exit_process(code);
}
