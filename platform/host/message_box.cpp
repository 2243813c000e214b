#include "platform/host/message_box.h"

#include <cstdio>

#include "platform/host/backend.h"

void host_message_box(const char *text, const char *caption)
{
    // The text always reaches standard error too, so that it is in the log
    // of a run however it was started.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    host_message_box_window(text, caption);
}
