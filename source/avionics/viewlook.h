// Head look angles.
#pragma once
#include <cstdint>

// The cockpit pan (turns the free camera in heading) and tilt.
void viewlook_get_cockpit(int32_t *pan, int32_t *tilt);

// The head look angles, each step and each frame.
void viewlook_update();
