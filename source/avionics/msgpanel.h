// The in-flight message panel.
#pragma once
#include <cstdint>

// Shows a line: higher priorities first, at most three lines at a time; a
// line ages only while it is shown (lifetime in ticks).
void message_panel_print(const char *text, int32_t priority, int32_t lifetime);
// Frees the panel's pictures (flight end).
void message_panel_free();
