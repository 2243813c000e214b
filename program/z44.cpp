// The process entry of the flight program: takes the host's own options
// from the command line, joins the rest with single blanks into the command
// line the game thread splits, and hands over to the window thread.
//
// Host options (never passed to the game):
//   --headless       no window, even when a display is there
//   --script FILE    a headless run driven by the timed events in FILE
//                    (docs/headless.md)
//   --window         a scaled window instead of the whole desktop
#include <cstring>
#include <string>

#include "library/system/window.h"

namespace {

// The 8-bit display is not built yet. Until its module installs the real
// display request, the program's own answer says that a display is there,
// so that the game thread reaches the simulator's start-up.
intptr_t program_display_create(intptr_t lparam)
{
    if (lparam != 0)
        reinterpret_cast<intptr_t *>(lparam)[0] = 1;
    return 0;
}

// The devices that answer requests sent before the simulator starts
// (display and sound creation and release, the display modes) install
// their request handlers here.
void program_install_devices()
{
    window_set_request_handler(REQ_DISPLAY_CREATE, program_display_create);
}

} // namespace

int main(int argc, char **argv)
{
    host_config config;
    std::string command_line;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            config.headless = true;
        } else if (std::strcmp(argv[i], "--window") == 0) {
            config.windowed = true;
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            config.script = argv[++i];
            config.headless = true;
        } else {
            if (!command_line.empty())
                command_line += ' ';
            command_line += argv[i];
        }
    }
    program_install_devices();
    window_game_main = z44_main;
    int32_t code = win_main(&config, nullptr, command_line.c_str(), 1);
    // No window could be made (the reason is on standard error).
    if (!host_is_open())
        return 2;
    return code;
}
