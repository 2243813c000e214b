// Message boxes: a dialog in the window backend, standard error when
// headless or before the host opens.
#pragma once

// Shows text under a caption and waits for the player to close it. From any
// thread: a box asked for off the window thread is shown by the window
// thread while the caller waits.
void host_message_box(const char *text, const char *caption);
