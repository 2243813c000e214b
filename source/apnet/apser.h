// The two-player link packets.
#pragma once
#include <cstdint>

// Stores a value copied into the next pilot-and-gunner packet.
void apser_set_packet_value(int32_t value);
