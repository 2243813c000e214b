// Line of sight over the terrain: the two-rate and the single-rate sampling.
#include "library/3dvisual/terrlos.h"

#include "library/3dvisual/fxterr.h"
#include "library/debug/fatal.h"

namespace {

const char TERRLOS_PATH[] = "\\library\\3dvisual\\terrlos";

// The walk along a segment: the sample p and the last clear one.
struct los_walk {
    int64_t p[3];
    int64_t clear[3];
    bool any_clear;
};

// Both ends above the highest post: clear without a sample.
bool above_every_post(const int32_t a[3], const int32_t b[3])
{
    return terrain_max_height < a[2] && terrain_max_height < b[2];
}

bool shift_allowed(int32_t n)
{
    if (n >= 0 && n <= TERRAIN_LOS_MAX_SHIFT)
        return true;
    fatal_error("Line of sight shift %d lies outside 0..%d.", TERRLOS_PATH, __LINE__, n, TERRAIN_LOS_MAX_SHIFT);
    return false;
}

// Tests the sample and steps on; false when it is blocked.
bool sample_and_step(los_walk &w, const int64_t step[3])
{
    if (terrain_height((int32_t)w.p[0], (int32_t)w.p[1]) > w.p[2])
        return false;
    for (int k = 0; k < 3; k++) {
        w.clear[k] = w.p[k];
        w.p[k] += step[k];
    }
    w.any_clear = true;
    return true;
}

los_walk walk_from(const int32_t a[3])
{
    return {{a[0], a[1], a[2]}, {0, 0, 0}, false};
}

// The last clear sample, or (0, 0, 0) when there was none.
void write_clear(const los_walk &w, int32_t point[3])
{
    for (int k = 0; k < 3; k++)
        point[k] = w.any_clear ? (int32_t)w.clear[k] : 0;
}

// The two-rate walk; 1 when clear.
int32_t two_rate(const int32_t a[3], const int32_t b[3], int32_t n, los_walk &w)
{
    int64_t coarse[3], fine[3];
    for (int k = 0; k < 3; k++) {
        coarse[k] = ((int64_t)b[k] - a[k]) >> n;
        fine[k] = coarse[k] >> n;
    }
    const int32_t samples = 1 << n;
    for (int32_t i = 0; i < samples; i++)
        if (!sample_and_step(w, fine))
            return 0;
    for (int32_t i = 0; i < samples - 1; i++)
        if (!sample_and_step(w, coarse))
            return 0;
    return 1;
}

// The single-rate walks take n samples, not 2^n: they cover only the first
// n / 2^n of the segment (nothing in the program calls them).
int32_t linear_los_takes_n_samples(int32_t n) { return n; }

int32_t single_rate(const int32_t a[3], const int32_t b[3], int32_t n, los_walk &w)
{
    int64_t step[3];
    for (int k = 0; k < 3; k++)
        step[k] = ((int64_t)b[k] - a[k]) >> n;
    const int32_t samples = linear_los_takes_n_samples(n);
    for (int32_t i = 0; i < samples; i++)
        if (!sample_and_step(w, step))
            return 0;
    return 1;
}

using los_sampler = int32_t (*)(const int32_t a[3], const int32_t b[3], int32_t n, los_walk &w);

// A test by one of the samplers; when blocked, the last clear sample goes
// to point (when one is given).
int32_t los_test(const int32_t a[3], const int32_t b[3], int32_t n, los_sampler sampler, int32_t point[3])
{
    if (!shift_allowed(n))
        return 0;
    if (above_every_post(a, b))
        return 1;
    los_walk w = walk_from(a);
    const int32_t clear = sampler(a, b, n, w);
    if (!clear && point != nullptr)
        write_clear(w, point);
    return clear;
}

} // namespace

int32_t terrain_los(const int32_t a[3], const int32_t b[3], int32_t n) { return los_test(a, b, n, two_rate, nullptr); }

int32_t terrain_los_hit(const int32_t a[3], const int32_t b[3], int32_t point[3], int32_t n)
{
    return los_test(a, b, n, two_rate, point);
}

int32_t terrain_los_linear(const int32_t a[3], const int32_t b[3], int32_t n)
{
    return los_test(a, b, n, single_rate, nullptr);
}

int32_t terrain_los_linear_hit(const int32_t a[3], const int32_t b[3], int32_t point[3], int32_t n)
{
    return los_test(a, b, n, single_rate, point);
}
