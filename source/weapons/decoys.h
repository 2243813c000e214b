// Decoys, reconnaissance and jettison.
#pragma once
#include <cstdint>

// Flight start: the reconnaissance state.
void recon_reset();
// Reconnaissance items sent this flight.
extern int32_t recon_sent_count;
