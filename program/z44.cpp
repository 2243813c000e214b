// The process entry of the flight program: takes the host's own options
// from the command line, joins the rest with single blanks into the command
// line the game thread splits, and hands over to the window thread.
//
// Host options (never passed to the game):
//   --headless       no window, even when a display is there
//   --script FILE    a headless run driven by the timed events in FILE
//                    (docs/headless.md)
//   --window         a scaled window instead of the whole desktop
//   --wav FILE       a headless run writes its sound into FILE
#include <cstring>
#include <string>

#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/system/input.h"
#include "library/system/thread.h"
#include "platform/audio/audio.h"
#include "platform/display/surface.h"
#include "library/sound/dsound.h"
#include "library/system/exit.h"
#include "library/system/window.h"

namespace {

// One 70 Hz frame: what a vertical-blank wait takes in a window.
constexpr int32_t WINDOW_VBLANK_MICROSECONDS = 14286;

// The devices that answer requests sent before the simulator starts
// (display and sound creation and release, the display modes) install
// their request handlers before the window thread starts the game thread;
// the input ring takes its window and timer hooks, and the scheduler the
// drawing state it keeps per thread. The sound backend follows the host's:
// a window plays through SDL, a headless run advances a silent (or
// recording) mixer by the tick.
void program_install_services(const host_config &config, const char *wav_path)
{
    if (config.headless) {
        audio_select_backend(AUDIO_BACKEND_HEADLESS, wav_path);
    } else {
        audio_select_backend(AUDIO_BACKEND_SDL, nullptr);
        surface_set_vblank_period(WINDOW_VBLANK_MICROSECONDS);
    }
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

} // namespace

int main(int argc, char **argv)
{
    host_config config;
    std::string command_line;
    const char *wav_path = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            config.headless = true;
        } else if (std::strcmp(argv[i], "--window") == 0) {
            config.windowed = true;
        } else if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
            wav_path = argv[++i];
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            config.script = argv[++i];
            config.headless = true;
        } else {
            if (!command_line.empty())
                command_line += ' ';
            command_line += argv[i];
        }
    }
    program_install_services(config, wav_path);
    window_game_main = z44_main;
    int32_t code = win_main(&config, nullptr, command_line.c_str(), 1);
    // No window could be made (the reason is on standard error).
    if (!host_is_open())
        return 2;
    // The cooperative threads may still run: end without tearing down the
    // objects they use.
    exit_process(code);
}
