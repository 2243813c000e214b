// A fake display for palette tests: it serves the palette write request and
// records every range written, and answers palette reads with what it holds.
#pragma once
#include <cstdint>
#include <vector>

struct display_recorder_write {
    int32_t first, count;
};

struct display_recorder_state {
    uint8_t entries[256][3];
    std::vector<display_recorder_write> writes;
};
extern display_recorder_state display_recorder;

// Installs the fake's handlers for requests 5 and 8.
void display_recorder_install();
