// Head look angles: the cockpit pair (its pan turns the free camera in
// heading) and the external pair, turned with F1-F4 while Alt is held.
#pragma once
#include <cstdint>

struct viewlook_state_record {
    int32_t cockpit_pan, cockpit_tilt;   // binary angles
    int32_t external_pan, external_tilt;
};
extern viewlook_state_record viewlook_state;

// Limits: the cockpit pan 90 degrees either way, its tilt 45; the external
// pair 60 degrees in the free camera view, 45 in the parked view.
constexpr int32_t VIEWLOOK_PAN_LIMIT = 0x40000000;
constexpr int32_t VIEWLOOK_TILT_LIMIT = 0x20000000;
constexpr int32_t VIEWLOOK_FREE_LIMIT = 0x2aaaaaab;
constexpr int32_t VIEWLOOK_PARKED_LIMIT = 0x20000000;
// The look turns a quarter turn per second while its key is held (chosen).
constexpr int64_t VIEWLOOK_RATE = 0x40000000;

// The cockpit pan (turns the free camera in heading) and tilt.
void viewlook_get_cockpit(int32_t *pan, int32_t *tilt);
// Store the angles, limited as above.
void viewlook_set_cockpit(int32_t pan, int32_t tilt);
void viewlook_set_external(int32_t pan, int32_t tilt);

// The head look angles, each step and each frame.
void viewlook_update();
