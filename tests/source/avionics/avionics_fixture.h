// What the view and cockpit tests share: the maths tables in a folder of the
// test's own, the player's aircraft at a place and attitude, and the look
// input the control step would have stored (the tests set it; the
// controls' hat read reaches control_hat_fake through the linker).
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

// The hat and look-key counts: left, right, down, up.
struct control_hat_values {
    int32_t left, right, down, up;
};
extern control_hat_values control_hat_fake;

// Tables built; the aircraft at (x, z, altitude) with heading, pitch and
// roll; the view state and the panning cockpit back at their start.
void avionics_test_start();
extern obj_position test_aircraft;
void test_aircraft_at(int32_t x, int32_t z, int32_t altitude, uint32_t heading = 0, uint32_t pitch = 0,
                      uint32_t roll = 0);
