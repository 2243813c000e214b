// What a program installs before the window thread starts: the devices that
// answer the requests sent before the game's own start-up, the input hooks
// and the drawing state the scheduler keeps per thread.
#pragma once

#include "platform/host/host.h"

// Installs the display and sound request handlers, the input ring's window
// and timer hooks, and the scheduler's hooks for the current screen, clip
// window and 2D view; a window's vertical blank takes a 70 Hz frame. (The
// host picks the sound sink that goes with its backend when it opens.)
void devices_install(const host_config &config);
