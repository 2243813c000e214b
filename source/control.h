// The flight controls: the four values the flight model reads each step.
#pragma once
#include <cstdint>

// Pitch, roll, rudder and throttle, signed with 0x7fffffff as full
// deflection (the throttle is a rate, or with an analogue throttle the lever
// position read as unsigned).
extern int32_t model_pitch, model_roll, model_heading, model_throttle;
