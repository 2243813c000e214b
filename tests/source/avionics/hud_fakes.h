// What the head-up display's tests answer for the bombing computations and
// the own velocity while hud_fakes_on is set (the calls reach the real ones
// otherwise).
#pragma once
#include <cstdint>

struct hud_fake_values {
    bool on = false;
    int32_t impact[3] = {};
    double release_seconds = 0, loft_seconds = 0, cluster_seconds = 0;
    int32_t velocity[3] = {};
    int release_calls = 0;
};
extern hud_fake_values hud_fakes;
