// The briefing.
#pragma once

// Starts the briefing of a loaded mission with its text (null: none).
void brief_start(const char *text);
