// What a program installs before the window thread starts: the devices that
// answer the requests sent before the game's own start-up, the input hooks
// and the drawing state the scheduler keeps per thread.
#pragma once


// Installs the display and sound request handlers, the input ring's window
// and timer hooks, and the scheduler's hooks for the current screen, clip
// window and 2D view. (The host picks the sound sink and the display's
// vertical blank that go with its backend when it opens.)
void devices_install();
