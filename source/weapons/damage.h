// Damage and the player's system failures.
#pragma once
#include <cstdint>

enum : int32_t { FAILURE_FLAG_BYTES = 5 };
// Byte 3, bit 7: the radio has failed.
enum : uint8_t { FAILURE_RADIO_BYTE = 3, FAILURE_RADIO_BIT = 0x80 };

// The failure bits read here: byte and bit.
enum : uint8_t {
    FAILURE_AIRBRAKE_BYTE = 2, FAILURE_AIRBRAKE_BIT = 0x01, // "Air Brake Jammed"
    FAILURE_GEAR_BYTE = 4, FAILURE_GEAR_BIT = 0x02          // "Gear Jammed"
};

// The player's failed systems: a set bit is a failed system.
extern uint8_t failure_flags[FAILURE_FLAG_BYTES];
