// The threat warning.
#pragma once
#include <cstdint>

// The cockpit lamp bits of the avionics.
enum : int32_t {
    AVIONICS_LAMP_SURFACE_THREAT = 0x04, // surface threat seen while airborne
    AVIONICS_LAMP_AIR_THREAT = 0x20      // air threat (or a class-4 threat)
};
extern int32_t avionics_lamps;
