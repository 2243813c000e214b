// The UI toolkit demonstration program: the library starts as the game's
// does, the demonstration screen is built, and the toolkit's threads run it
// until the window is closed (or the headless script quits).
//
//   uidemo [--headless] [--window] [--script FILE] [--wav FILE] [--hash]
//   (docs/headless.md)
#include <cstdio>
#include <string>

#include "library/config/libinit.h"
#include "library/graphics/screen.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/system/window.h"
#include "tools/uidemo/demo_screen.h"

namespace {

int demo_main(int, char **)
{
    library_init("z44.rop");
    if (!gfx_init(0, VMODE_640X480)) {
        std::fputs("uidemo: the 640x480 display mode is not available\n", stderr);
        exit_process(2);
    }
    demo_screen_build();
    pointer_show();
    // The toolkit's threads run the screen from here on.
    thread_exit();
}

} // namespace

int main(int argc, char **argv)
{
    host_config config;
    for (int i = 1; i < argc; i++) {
        if (!host_config_option(argc, argv, &i, &config)) {
            std::fprintf(stderr, "uidemo: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    devices_install();
    window_game_main = demo_main;
    int32_t code = win_main(&config, nullptr, "", 1);
    if (!host_is_open())
        return 2;
    exit_process(code);
}
