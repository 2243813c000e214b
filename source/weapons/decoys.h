// Decoys, reconnaissance and jettison.
#pragma once
#include <cstdint>

// Flight start: the reconnaissance state.
void recon_reset();
// Reconnaissance items sent this flight.
extern int32_t recon_sent_count;
// The player's decoy keys (also the drone decoy checks for the player's
// drone): 1 when a flare (chaff) was released.
int32_t flare_release(int32_t key);
int32_t chaff_release(int32_t key);
