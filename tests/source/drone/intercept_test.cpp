// The intercept point against a reference in extended precision, and the
// cases where the aim falls back to the target's position.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "drone_fixture.h"
#include "source/drone/intercept.h"

namespace {

struct vec {
    int32_t v[3];
};

// The target's velocity over the time factor, rounded half up.
long double scaled(int32_t velocity, int32_t scale)
{
    // Scales the velocity by scale / 2^31 and rounds half up with floor(x + 0.5). For example,
    // 1000 at a scale of 0x7FFFFFFF gives 999.9995, which rounds to 1000.
    return floorl((long double)velocity * scale / 2147483648.0L + 0.5L);
}

long double clampl(long double x, long double lo, long double hi)
{
    return x < lo ? lo : x > hi ? hi : x;
}

// The meeting point of a projectile leaving the shooter at the speed and a
// target moving with the scaled velocity: the earliest time t >= 0 at which
// |target + V t - shooter| = speed t; the target's position when there is
// none.
vec reference_exact(const vec &shooter, int32_t speed, const vec &target, const vec &velocity, int32_t scale)
{
    // Squaring |d + v t| = s t gives (v·v − s²) t² + 2 (d·v) t + d·d = 0, with a, b and c below as
    // its coefficients. A t of −1 marks "no meeting" until a root replaces it.
    long double d[3], v[3];
    for (int i = 0; i < 3; i++) {
        d[i] = (long double)target.v[i] - shooter.v[i];
        v[i] = scaled(velocity.v[i], scale);
    }
    long double s = speed;
    long double a = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - s * s;
    long double b = 2 * (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]);
    long double c = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    long double t = -1;
    // When the target is as fast as the projectile the equation is linear. In the "a = 0" fallback
    // case, d = (3000, −4000, 0) and v = (0, 1000, 0), so b = −8e6, c = 25e6 and t = 3.125. That
    // puts the aim at (3000, 6000 + 3125, 0).
    if (a == 0) {
        if (b != 0)
            t = -c / b;
    } else {
        // A negative discriminant means no real root, and t stays −1. In the "no real root" case,
        // for example, v·v − s² = 24e6 > 0 while b = 0.
        long double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            long double r1 = (-b - sqrtl(disc)) / (2 * a);
            long double r2 = (-b + sqrtl(disc)) / (2 * a);
            long double lo = fminl(r1, r2), hi = fmaxl(r1, r2);
            // Both roots have the sign of c / a when a > 0; when a < 0 one
            // is never negative.
            t = a > 0 ? lo : hi;
        }
    }
    // Both roots can still be negative. With d = (5000, 0, 0), v = (3000, 0, 0) and a speed of
    // 1000, the roots are −2.5 and −1.25, so the target itself is returned.
    if (t < 0)
        return target;
    vec out;
    // The aim is clamped per axis and then truncated toward zero. x and y stay within
    // 0..0x0FFFFFFF and the altitude within 0..25600000, which the below-ground, map-edge and
    // ceiling cases rely on.
    const long double limits[3] = {0x0FFFFFFF, 0x0FFFFFFF, 25600000};
    for (int i = 0; i < 3; i++)
        out.v[i] = (int32_t)truncl(clampl(target.v[i] + v[i] * t, 0, limits[i]));
    return out;
}

// Repeats the aim update for the given number of rounds. In each round, the floored distance to
// the current aim times |scale| / |speed|, floored, gives a flight time t. The aim then becomes
// the target plus velocity·t / 2^31, rounded half up. Signs of speed and scale are dropped, and
// with zero rounds the target comes back unchanged.
vec reference_refined(const vec &shooter, int32_t speed, const vec &target, const vec &velocity, int32_t scale,
                      int32_t rounds)
{
    long double s = fabsl((long double)speed);
    long double k = fabsl((long double)scale);
    vec aim = target;
    for (int32_t r = 0; r < rounds; r++) {
        // A zero speed only matters once a round runs. Zero rounds return the target anyway.
        if (s == 0)
            return target;
        long double sum = 0;
        for (int i = 0; i < 3; i++) {
            long double d = (long double)aim.v[i] - shooter.v[i];
            sum += d * d;
        }
        long double t = floorl(floorl(sqrtl(sum)) * k / s);
        // A flight time past 32 bits returns the target. In the table's case, 0x0FFFFFFF ·
        // 0x7FFFFFFF / 1 is about 5.8e17.
        if (t > 4294967295.0L)
            return target;
        for (int i = 0; i < 3; i++) {
            long double moved = floorl((long double)velocity.v[i] * t / 2147483648.0L + 0.5L);
            // Unlike the exact path, nothing is clamped here. Each coordinate wraps to 32 bits
            // through the int64 and uint32 casts.
            aim.v[i] = (int32_t)(uint32_t)(int64_t)((long double)target.v[i] + moved);
        }
    }
    return aim;
}

// Every call also checks that the returned value equals the altitude written to out.v[2].
vec run(const vec &shooter, int32_t speed, const vec &target, const vec &velocity, int32_t scale, int32_t rounds)
{
    vec out{};
    int32_t altitude = intercept_point(shooter.v, speed, target.v, velocity.v, scale, rounds, out.v);
    EXPECT_EQ(altitude, out.v[2]);
    return out;
}

TEST(Intercept, ExactSolutionsMatchTheReference)
{
    // Fixed seeds keep the random cases reproducible, so a failing case number can be rerun.
    std::mt19937 gen(20);
    std::uniform_int_distribution<int32_t> place(0x1000000, 0x0F000000);
    std::uniform_int_distribution<int32_t> height(0, 10000000);
    std::uniform_int_distribution<int32_t> moving(-300000, 300000);
    std::uniform_int_distribution<int32_t> speeds(0, 600000);
    std::uniform_int_distribution<int32_t> scales(0x10000000, 0x7FFFFFFF);
    int32_t solved = 0;
    for (int n = 0; n < 2000; n++) {
        vec shooter{{place(gen), place(gen), height(gen)}};
        vec target{{place(gen), place(gen), height(gen)}};
        // Vertical speed is a tenth of the horizontal speed.
        vec velocity{{moving(gen), moving(gen), moving(gen) / 10}};
        int32_t speed = speeds(gen);
        int32_t scale = scales(gen);
        // Passing INTERCEPT_EXACT as the round count selects the closed-form solution, which
        // reference_exact mirrors.
        vec got = run(shooter, speed, target, velocity, scale, INTERCEPT_EXACT);
        vec want = reference_exact(shooter, speed, target, velocity, scale);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(got.v[i], want.v[i], 2) << "case " << n << " axis " << i;
        // Only cases whose x or y moved away from the target count as led. This keeps the test
        // from passing on fallbacks alone.
        if (got.v[0] != target.v[0] || got.v[1] != target.v[1])
            solved++;
    }
    // Most cases lead the target; the rest fall back to it.
    EXPECT_GT(solved, 1000);
}

// The target's velocity as its direction (a 1.31 vector) and its speed as
// the time factor, as the drones and the guidance call it.
TEST(Intercept, RefinementMatchesTheReference)
{
    std::mt19937 gen(44);
    std::uniform_int_distribution<int32_t> place(0, 0x0FFFFFFF);
    std::uniform_int_distribution<int32_t> nearby(-0x400000, 0x400000);
    std::uniform_int_distribution<int32_t> direction(-0x7FFFFFFF, 0x7FFFFFFF);
    // Negative speeds and time factors are included, because both sides use their magnitudes.
    std::uniform_int_distribution<int32_t> speeds(-900000, 900000);
    std::uniform_int_distribution<int32_t> target_speeds(-600000, 600000);
    // A round count of 0 is included, and it must leave the aim on the target.
    std::uniform_int_distribution<int32_t> round_counts(0, 5);
    int32_t moved = 0, fell_back = 0;
    for (int n = 0; n < 4000; n++) {
        vec shooter{{place(gen), place(gen), place(gen) / 16}};
        // Mostly near the shooter; sometimes anywhere, so that the flight
        // time overflows.
        vec target = shooter;
        if (n % 10 == 0)
            target = {{place(gen), place(gen), place(gen)}};
        else
            for (int i = 0; i < 3; i++)
                target.v[i] = (int32_t)((uint32_t)target.v[i] + (uint32_t)nearby(gen));
        vec velocity{{direction(gen), direction(gen), direction(gen)}};
        int32_t speed = speeds(gen);
        int32_t scale = target_speeds(gen);
        int32_t rounds = round_counts(gen);
        vec got = run(shooter, speed, target, velocity, scale, rounds);
        vec want = reference_refined(shooter, speed, target, velocity, scale, rounds);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(got.v[i], want.v[i]) << "case " << n << " axis " << i;
        // The second counter collects cases that could have moved (rounds, x velocity and scale
        // all nonzero) but kept the target's x. It shows the fallbacks are actually exercised.
        if (got.v[0] != target.v[0])
            moved++;
        else if (rounds > 0 && velocity.v[0] != 0 && scale != 0)
            fell_back++;
    }
    EXPECT_GT(moved, 2000);
    EXPECT_GT(fell_back, 10);
}

TEST(Intercept, RefinementApproachesTheExactPoint)
{
    const vec shooter{{0x4000000, 0x4000000, 100000}};
    const vec target{{0x4100000, 0x4200000, 200000}};
    const vec direction{{0x6ED9EBA1, -0x3FFFFFFF, 0}}; // 30 degrees south of east
    // Both calls use the same speed and time factor, so six refinement rounds must land within 3
    // of the closed-form point.
    vec exact = run(shooter, 864000, target, direction, 96000, INTERCEPT_EXACT);
    vec refined = run(shooter, 864000, target, direction, 96000, 6);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(refined.v[i], exact.v[i], 3) << i;
    // Checks that the exact point leads the target, so the comparison above is not trivially met
    // at the target.
    EXPECT_NE(exact.v[0], target.v[0]);
}

struct fallback_case {
    const char *name;
    vec shooter;
    int32_t speed;
    vec target;
    vec velocity;
    int32_t scale;
    int32_t rounds;
    vec expected;
};

// gtest prints each parameter as its name, so failures show the row's label instead of a byte
// dump.
void PrintTo(const fallback_case &c, std::ostream *os)
{
    *os << c.name;
}

// Each row gives an aim that intercept_point must produce exactly. A round count of −1 marks the
// exact rows, and a scale of 0x7FFFFFFF leaves small velocities unchanged after rounding.
const fallback_case fallback_cases[] = {
    {"stationary target, exact", {{0, 0, 0}}, 1000, {{5000, 6000, 700}}, {{0, 0, 0}}, 0x7FFFFFFF, -1,
     {{5000, 6000, 700}}},
    {"stationary target, refined", {{0, 0, 0}}, 1000, {{5000, 6000, 700}}, {{0, 0, 0}}, 0x7FFFFFFF, 4,
     {{5000, 6000, 700}}},
    {"no rounds", {{0, 0, 0}}, 1000, {{5000, 6000, 700}}, {{900, 900, 0}}, 0x7FFFFFFF, 0, {{5000, 6000, 700}}},
    {"moving away faster: no real root", {{0, 0, 0}}, 1000, {{5000, 0, 0}}, {{0, 5000, 0}}, 0x7FFFFFFF, -1,
     {{5000, 0, 0}}},
    {"moving away faster: only negative roots", {{0, 0, 0}}, 1000, {{5000, 0, 0}}, {{3000, 0, 0}}, 0x7FFFFFFF, -1,
     {{5000, 0, 0}}},
    {"no speed, exact", {{0, 0, 0}}, 0, {{5000, 0, 0}}, {{0, 300, 0}}, 0x7FFFFFFF, -1, {{5000, 0, 0}}},
    {"no speed, refined", {{0, 0, 0}}, 0, {{5000, 0, 0}}, {{0, 300, 0}}, 0x7FFFFFFF, 3, {{5000, 0, 0}}},
    {"flight time beyond 32 bits", {{0, 0, 0}}, 1, {{0x0FFFFFFF, 0, 0}}, {{0, 300, 0}}, 0x7FFFFFFF, 2,
     {{0x0FFFFFFF, 0, 0}}},
    {"as fast as the target (a = 0)", {{0, 10000, 0}}, 1000, {{3000, 6000, 0}}, {{0, 1000, 0}}, 0x7FFFFFFF, -1,
     {{3000, 9125, 0}}},
    {"below ground the altitude is 0", {{0, 0, 0}}, 2000, {{10000, 10000, 100}}, {{0, 0, -1000}}, 0x7FFFFFFF, -1,
     {{10000, 10000, 0}}},
    {"past the map's edge", {{0x0FFF0000, 0x100, 0}}, 2000, {{0x0FFFF000, 0x1000, 0}}, {{1000, -1000, 0}},
     0x7FFFFFFF, -1, {{0x0FFFFFFF, 0, 0}}},
    {"above the ceiling", {{0, 0, 25500000}}, 2000, {{10000, 0, 25590000}}, {{0, 0, 1000}}, 0x7FFFFFFF, -1,
     {{10000, 0, 25600000}}},
};

class InterceptFallback : public testing::TestWithParam<fallback_case> {};

TEST_P(InterceptFallback, AimPoint)
{
    const fallback_case &c = GetParam();
    vec got = run(c.shooter, c.speed, c.target, c.velocity, c.scale, c.rounds);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(got.v[i], c.expected.v[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Intercept, InterceptFallback, testing::ValuesIn(fallback_cases), case_name());

TEST(Intercept, TheAimMayBeWrittenOverAnInput)
{
    // Runs twice, first into a separate buffer and then writing over target itself. Both runs must
    // give the same point, so intercept_point has to read the target before it overwrites it.
    int32_t shooter[3] = {0, 0, 0};
    int32_t target[3] = {100000, 0, 0};
    const int32_t velocity[3] = {0, 43200, 0};
    int32_t separate[3];
    intercept_point(shooter, 432000, target, velocity, 0x7FFFFFFF, 3, separate);
    intercept_point(shooter, 432000, target, velocity, 0x7FFFFFFF, 3, target);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(target[i], separate[i]);
}

} // namespace
