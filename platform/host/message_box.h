// Message boxes: a dialog in the window backend, standard error when headless.
#pragma once

// Shows text under a caption and waits for the player to close it.
void host_message_box(const char *text, const char *caption);
