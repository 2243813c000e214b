// The player's system failures: when his aircraft takes damage, failures are
// drawn from the rise in damage, each by severity band, and shown on the
// message panel.
#include <cmath>

#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/damworld.h"

// One bit per failed system, at the byte and bit that the band tables name. failure_set only ever
// sets bits.
uint8_t failure_flags[FAILURE_FLAG_BYTES];
// Both entries are set to game_time when the electric failure is first set.
int32_t electric_fail_time[2];
int32_t failure_word;
// The damage at the last judged check. Each rise is measured from it, and an unchanged damage
// returns early.
int32_t failure_damage_remembered;

namespace {

enum : int32_t {
    MESSAGE_PRIORITY = 3,
    MESSAGE_TICKS = 400,
    // A rise below this goes on to the failure draws only on a chance roll; see failure_check.
    SMALL_RISE = 12,
    // Chosen: the "damage is 24 or more" test of a draw reads the damage
    // that the failure check is judging.
    HEAVY_DAMAGE = 24
};

// Which pod a failure needs.
enum : int32_t { NEEDS_NOTHING = 0, NEEDS_TARGETING = 1, NEEDS_ECM = 2, NEEDS_RECON = 3 };

struct failure_entry {
    int32_t byte;
    uint8_t bit;
    const char *message; // null: silent
    int32_t needs;
};

// A draw landing on NONE gives no failure: its byte is -1, so failure_set returns at once.
constexpr failure_entry NONE = {-1, 0, nullptr, NEEDS_NOTHING};

// Band 1 by draw % 8, band 2 by draw % 10, band 3 by draw % 6.
constexpr failure_entry band1[8] = {
    {2, 0x01, "Air Brake Jammed", NEEDS_NOTHING}, {2, 0x08, "Flaps Jammed", NEEDS_NOTHING},
    {3, 0x08, "Afterburner Fail", NEEDS_NOTHING}, {3, 0x80, "Radio Fail", NEEDS_NOTHING},
    NONE, NONE,
    {3, 0x20, "Laser Desgtr Fail", NEEDS_TARGETING}, {4, 0x01, "Recon Pod Fail", NEEDS_RECON}};
constexpr failure_entry band2[10] = {
    {4, 0x02, "Gear Jammed", NEEDS_NOTHING},      {1, 0x08, "Gun Fail", NEEDS_NOTHING},
    NONE,                                          {3, 0x02, "ECM Fail", NEEDS_ECM},
    {3, 0x04, "Oxygen Fail", NEEDS_NOTHING},      {2, 0x04, "Threat Warn Fail", NEEDS_NOTHING},
    {0, 0x10, "Radar Fail", NEEDS_NOTHING},       {1, 0x40, "Hud Fail", NEEDS_NOTHING},
    {1, 0x02, "Hud Flir Fail", NEEDS_TARGETING},  {1, 0x04, "Target Flir Fail", NEEDS_TARGETING}};
constexpr failure_entry band3[6] = {
    {2, 0x20, nullptr, NEEDS_NOTHING},            {2, 0x80, "Engine Fire", NEEDS_NOTHING},
    {3, 0x10, "Pressure Loss", NEEDS_NOTHING},    {3, 0x40, "Surface Damage", NEEDS_NOTHING},
    {0, 0x40, "Fuel Leak", NEEDS_NOTHING},        {2, 0x02, "Electric Fail", NEEDS_NOTHING}};

// The damage the check is judging (read by the draws).
int32_t judging_damage;

// One draw: the C library formula on the failure seed, 0..0x7fff.
int32_t failure_draw()
{
    // The seed is shared, so the number and order of draws decide every later outcome.
    failure_random_seed = (int32_t)((uint32_t)failure_random_seed * 1103515245u + 12345u);
    return (int32_t)(((uint32_t)failure_random_seed >> 16) & 0x7fff);
}

int32_t pod_fitted(int32_t needs)
{
    switch (needs) {
    case NEEDS_TARGETING:
        return pod_targeting_fitted();
    case NEEDS_ECM:
        return pod_ecm_fitted();
    case NEEDS_RECON:
        return pod_recon_fitted();
    default:
        return 1;
    }
}

void failure_set(const failure_entry &f)
{
    // No effect for an empty entry, for a bit already set (so no repeated message), or when the
    // needed pod is not fitted.
    if (f.byte < 0 || (failure_flags[f.byte] & f.bit) != 0 || !pod_fitted(f.needs))
        return;
    failure_flags[f.byte] |= f.bit;
    if (f.message != nullptr)
        damage_world.message_panel_print(f.message, MESSAGE_PRIORITY, MESSAGE_TICKS);
    if (f.byte == FAILURE_ELECTRIC_BYTE && f.bit == FAILURE_ELECTRIC_BIT) {
        electric_fail_time[0] = game_time;
        electric_fail_time[1] = game_time;
    }
}

} // namespace

void failure_check(int32_t damage)
{
    // Nothing is remembered here, so the next call measures its rise from the same old value.
    if (player_invulnerable || damage == failure_damage_remembered)
        return;
    int32_t rise = damage - failure_damage_remembered;
    judging_damage = damage;
    // A small rise goes on only when draw % 100 <= 9 * (forces_type + 1). Example: forces_type 0
    // gives 10 chances in 100, forces_type 9 gives 91.
    if (rise < SMALL_RISE && failure_draw() % 100 > 9 * (forces_type + 1)) {
        failure_damage_remembered = damage;
        return;
    }
    // One attempt per whole 10 of damage (35 gives 3). After the first, an attempt goes ahead only
    // when draw % 30 <= rise.
    for (int32_t i = 0; i < damage / 10; i++) {
        int32_t v = failure_draw() % 30;
        if (i > 0 && v > rise)
            continue;
        // Four draws of 0..49 summed, minus 100, give x between -1.00 and 0.96, mostly near 0.
        int32_t sum = 0;
        for (int32_t k = 0; k < 4; k++)
            sum += failure_draw() % 50;
        failure_pick((sum - 100) * 0.01, rise);
    }
    failure_damage_remembered = damage;
    if (user_drone != nullptr)
        user_drone->damage_judged = (uint8_t)(damage > 255 ? 255 : damage);
}

void failure_pick(double x, int32_t rise)
{
    // Negative x shrinks the rise toward 0; positive x moves it toward 30. Example: rise 10 gives
    // s 5 (no band) at x -0.5, and s 20 (band 3) at x 0.5.
    int32_t s = x < 0 ? (int32_t)std::trunc(rise * (1 + x)) : (int32_t)std::trunc((30 - rise) * x + rise);
    int32_t band = 0;
    // Damage of 24 or more goes straight to band 3 on 2 of 10 draws. The draw is made only at that
    // damage, which shifts the seed sequence.
    if (judging_damage >= HEAVY_DAMAGE && failure_draw() % 10 > 7)
        band = 3;
    else if (s >= 20)
        band = 3;
    else if (s >= 12)
        band = 2;
    else if (s >= 6)
        band = 1;
    if (band == 0)
        return;
    // A fresh draw picks the entry within the band.
    int32_t v = failure_draw();
    if (band == 1)
        failure_set(band1[v % 8]);
    else if (band == 2)
        failure_set(band2[v % 10]);
    else
        failure_set(band3[v % 6]);
}
