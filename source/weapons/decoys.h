// Decoys, reconnaissance and jettison: the flare (F) and chaff (C) keys, the
// reconnaissance report (T) and the three jettison keys (J the tanks,
// Ctrl+J the stores but air-to-air missiles, Alt+J everything but the
// targeting pod).
#pragma once
#include <cstdint>

enum : int32_t { RECON_LETTERS_MAX = 40 };

// Flight start: the reconnaissance state.
void recon_reset();
// Reconnaissance items sent this flight, their waypoint letters, and the
// recon waypoints on the player's route.
extern int32_t recon_sent_count;
extern char recon_sent_letters[RECON_LETTERS_MAX + 1];
extern int32_t recon_waypoint_count;

// 1 when a decoy was released.
int32_t flare_release(int32_t code);
int32_t chaff_release(int32_t code);
// 1 always ("RECON SENT" or "NO RECON").
int32_t recon_send(int32_t code);
// 1 always; nothing with unlimited weapons or on the ground.
int32_t jettison_tanks(int32_t code);
int32_t jettison_stores(int32_t code);
int32_t jettison_all(int32_t code);
// The type a store falls as when jettisoned; a pod kind's type (an unknown
// kind is fatal "unknown sensor type %d", 0 returned).
int32_t jettison_type(int32_t store_type);
int32_t jettison_pod_type(int32_t kind);
