// What a program installs before the window thread starts: the devices that
// answer the requests sent before the game's own start-up, the input hooks
// and the drawing state the scheduler keeps per thread.
#pragma once

#include "platform/host/host.h"

// The sound backend follows the host's: a window plays through SDL, a
// headless run advances a silent mixer by the tick (recording into wav_path
// when one is given). Installs the display and sound request handlers, the
// input ring's window and timer hooks, and the scheduler's hooks for the
// current screen, clip window and 2D view.
void devices_install(const host_config &config, const char *wav_path);
