// Minimal message box on standard error; the window backend replaces it with
// a dialog.
#include "platform/host/message_box.h"

#include <cstdio>

void host_message_box(const char *text, const char *caption)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
