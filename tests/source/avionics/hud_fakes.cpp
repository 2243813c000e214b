/*
 * Replaces, by the linker's --wrap convention, the bomb impact point, the three weapon-release
 * timings and the world velocity for the HUD tests. Each __wrap__ function calls its __real__
 * counterpart while hud_fakes.on is false. Otherwise it copies the fixed vector or returns the
 * fixed seconds from hud_fakes. All three timing wraps go through seconds_out, which also fills
 * the tick output and counts the calls.
 */
#include "hud_fakes.h"

hud_fake_values hud_fakes;

extern "C" {
void __real__Z17bomb_impact_pointPi(int32_t out[3]);
double __real__Z20ccwr_time_to_releasePi(int32_t *ticks);
double __real__Z14ccwr_loft_timePi(int32_t *ticks);
double __real__Z17ccwr_cluster_timePi(int32_t *ticks);
void __real__Z25models_get_world_velocityPi(int32_t out[3]);

void __wrap__Z17bomb_impact_pointPi(int32_t out[3])
{
    if (!hud_fakes.on)
        return __real__Z17bomb_impact_pointPi(out);
    for (int k = 0; k < 3; k++)
        out[k] = hud_fakes.impact[k];
}

namespace {
double seconds_out(double seconds, int32_t *ticks)
{
    // The count takes in loft and cluster calls as well as release ones.
    hud_fakes.release_calls++;
    *ticks = (int32_t)seconds * 200;
    return seconds;
}
} // namespace

double __wrap__Z20ccwr_time_to_releasePi(int32_t *ticks)
{
    if (!hud_fakes.on)
        return __real__Z20ccwr_time_to_releasePi(ticks);
    return seconds_out(hud_fakes.release_seconds, ticks);
}

double __wrap__Z14ccwr_loft_timePi(int32_t *ticks)
{
    if (!hud_fakes.on)
        return __real__Z14ccwr_loft_timePi(ticks);
    return seconds_out(hud_fakes.loft_seconds, ticks);
}

double __wrap__Z17ccwr_cluster_timePi(int32_t *ticks)
{
    if (!hud_fakes.on)
        return __real__Z17ccwr_cluster_timePi(ticks);
    return seconds_out(hud_fakes.cluster_seconds, ticks);
}

void __wrap__Z25models_get_world_velocityPi(int32_t out[3])
{
    if (!hud_fakes.on)
        return __real__Z25models_get_world_velocityPi(out);
    for (int k = 0; k < 3; k++)
        out[k] = hud_fakes.velocity[k];
}
}
