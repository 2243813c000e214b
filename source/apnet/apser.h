// The two-player link packets.
#pragma once
#include <cstdint>

// Stores a value copied into the next pilot-and-gunner packet.
void apser_set_packet_value(int32_t value);
// The pilot-and-gunner packet of this frame (104 bytes), as message 25
// carries it over the network.
void apser_build_pilot_packet(uint8_t *packet);
