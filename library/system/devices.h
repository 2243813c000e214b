// What a program installs before the window thread starts: the devices that
// answer the requests sent before the game's own start-up, the input hooks
// and the drawing state the scheduler keeps per thread.
#pragma once


// Installs the display and sound request handlers, the input ring's window
// and timer hooks, and the scheduler's hooks for the current screen, clip
// window and 2D view. (The host picks the sound sink and the display's
// vertical blank that go with its backend when it opens.)
void devices_install();

// A program's entry: takes the host's own options (host_config_option) from
// the command line, joins the other words with single blanks into the
// command line the game thread splits, installs the devices and runs game
// on the game thread under the window thread (win_main). Ends the process
// with the quit message's code; returns 2 when no window could be made (the
// reason is on standard error).
int devices_run_program(int argc, char **argv, int (*game)(int argc, char **argv));
