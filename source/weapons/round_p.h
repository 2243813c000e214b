// Private to the round code: arithmetic shared by launch, motion, guidance
// and impacts.
#pragma once
#include <cmath>
#include <cstdint>

#include "source/fxgloop.h"
#include "source/truncate.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

struct drone;

namespace round_p {

// World units of the map's edge: x and z lie in 0..MAP_MAX.
constexpr int32_t MAP_MAX = 0x0FFFFFFF;
// Binary angles.
constexpr int32_t ONE_DEGREE = 11930465;
constexpr uint32_t QUARTER_TURN = 0x40000000u;
// Lock lost for good.
constexpr int32_t NEVER = 0x7FFFFFFF;

inline bool on_map(int32_t x, int32_t z)
{
    return (uint32_t)x <= (uint32_t)MAP_MAX && (uint32_t)z <= (uint32_t)MAP_MAX;
}

inline int32_t clamp_map(int32_t v)
{
    return v < 0 ? 0 : v > MAP_MAX ? MAP_MAX : v;
}

// A 32-bit sum that wraps.
inline int32_t wrap_add(int32_t a, int64_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)(uint64_t)b);
}

// v x the step time: the 1.31 product, rounded.
inline int32_t times_dt(int32_t v)
{
    return (int32_t)(((int64_t)v * frame_dt_fixed + (1LL << 30)) >> 31);
}

// A distance along a 1.31 unit axis: (d x u + 2^30) >> 31 in 64 bits.
inline int32_t along(int32_t d, int32_t u)
{
    return (int32_t)(((int64_t)d * u + (1LL << 30)) >> 31);
}

// A double rounded to nearest (ties to even) into 32 bits, saturating.
inline int32_t round_int32(double v)
{
    return truncate_int32(std::nearbyint(v));
}

// The round's type row; rows outside the table read row 0.
inline const winfo_row &info_of(const weapon_round *r)
{
    return weapon_info[weapon_type_valid(r->type) ? r->type : 0];
}

inline const int32_t *position_of(const weapon_round *r)
{
    return &r->position.x;
}

// The orientation rebuilt from the round's heading, pitch and roll.
void orientation_from_angles(weapon_round *r);
// Heading and pitch of a direction (x, z, altitude), the pitch from the
// horizontal length in 64 bits.
void direction_angles(int64_t dx, int64_t dz, int64_t dalt, int32_t *heading, int32_t *pitch);
// The exact length of a 64-bit vector, truncated and saturated.
int32_t length64(int64_t dx, int64_t dz, int64_t dalt);
// The drone that owns the record's object (kind 2 owned by a drone), or null.
drone *drone_of(const target_record *record);
// 1 when the record is the player's own (the user drone's target record).
bool is_player_record(const target_record *record);

} // namespace round_p
