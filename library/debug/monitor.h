// Entry points of the debug monitor. There is no monitor in this system:
// every entry is empty and only the return values below are relied upon.
#pragma once
#include <cstdint>

// Registers a watched value under a label, or (from the system keys) steps
// the monitor page when the label is a small step number (-1, -20, 1, 20)
// passed in its place. Returns 1.
int32_t monitor_watch(const char *label, int32_t kind, const void *address);
inline int32_t monitor_watch(intptr_t step, int32_t kind, const void *address)
{
    (void)step;
    return monitor_watch(static_cast<const char *>(nullptr), kind, address);
}

// Monitor control entry (the system keys pass 0 and the key code): returns a.
int32_t monitor_control(int32_t a, int32_t b);

// Hands a text (debug_text) to the monitor; returns monitor_watch's result.
int32_t monitor_output(const char *text);
