// Shared helper of the input and mouse tests.
#pragma once
#include <vector>

#include "library/system/input.h"

// Takes every event waiting in the input ring, oldest first.
inline std::vector<input_event> take_all_events()
{
    std::vector<input_event> taken;
    input_event event;
    while (event_get(&event))
        taken.push_back(event);
    return taken;
}
