// The flight models' equations in extended precision, each written out as
// the model states it (no table of coefficients, no shared helpers).
#include "flight_reference.h"

#include <cmath>
#include <initializer_list>

namespace flight_reference {

namespace {

constexpr real PI = 3.14159265358979323846264338327950288L;
constexpr real DEG = 0.01745329251994444L; // the model's degrees-to-radians factor
constexpr real RAD_TO_DEG = 57.29577951307857L;

real clamp(real x, real lo, real hi)
{
    if (x < lo)
        return lo;
    if (x > hi)
        return hi;
    return x;
}

int32_t draw(state &s)
{
    // A linear congruential step on the state's seed that returns bits 16 to 30 of the new value
    // (0..32767). Every call advances the seed, so the number and order of draws fix every later
    // value. The branches that draw only in some cases change the sequence the rest of the step
    // sees.
    s.seed = s.seed * 1103515245u + 12345u;
    return (int32_t)((s.seed >> 16) & 0x7fff);
}

bool has(const state &s, failure_bit f)
{
    // A failure is tested as one mask within one byte of the failures array.
    return (s.failures[f.byte] & f.mask) != 0;
}

int64_t whole(real x)
{
    // Truncates toward zero: 2.9 gives 2, and -2.9 gives -2.
    return (int64_t)truncl(x);
}

// ---------------------------------------------------------------------------
// Sines, cosines and their arcs, with another processor's last bits when
// asked (last_bits_from).

thread_local uint64_t last_bits = 0;

// An exact result (0 or 1 in size) stays; any other moves by -1, 0 or +1
// unit in its last place, as the generator draws.
real with_last_bits(real x)
{
    // A state of zero leaves every result as computed; exact zero and results of size one are
    // never moved.
    if (last_bits == 0 || x == 0 || fabsl(x) == 1)
        return x;
    // An xorshift step on the thread-local state. Each moved result advances it, so the order of
    // the trig calls decides which results move.
    last_bits ^= last_bits << 13;
    last_bits ^= last_bits >> 7;
    last_bits ^= last_bits << 17;
    // The state modulo 3 gives -1, 0 or +1.
    const int ulps = (int)(last_bits % 3) - 1;
    // nextafterl moves x by one unit in its last place toward 2 or -2.
    return ulps == 0 ? x : nextafterl(x, ulps > 0 ? 2.0L : -2.0L);
}

real sine(real x)
{
    return with_last_bits(sinl(x));
}

real cosine(real x)
{
    return with_last_bits(cosl(x));
}

real arcsine(real x)
{
    return with_last_bits(asinl(x));
}

real arccosine(real x)
{
    return with_last_bits(acosl(x));
}

// ---------------------------------------------------------------------------
// Tables.

const real lift_deg[7] = {-90, -45, -20, 0, 27, 45, 90};
const real lift_val[7] = {0.0L, -0.2L, -1.6L, 0.1L, 1.7L, 0.3L, 0.0L};
const real drag_mach[6] = {0.0L, 0.8L, 0.92L, 1.0L, 1.1L, 10.0L};
const real drag_val[6] = {0.02L, 0.02L, 0.025L, 0.043L, 0.045L, 0.045L};

// Walks the breakpoints as the searched table does: the segment whose upper
// breakpoint the value has not reached.
real interpolate(const real *x, const real *y, int n, real v)
{
    // i stops at n - 2, so a value beyond the last breakpoint extends the last segment and one
    // below the first extends the first. Lift at 10 degrees uses the 0..27 segment: 0.1 + 1.6 x 10
    // / 27, about 0.693.
    int i = 0;
    while (i < n - 2 && v >= x[i + 1])
        i++;
    return y[i] + (y[i + 1] - y[i]) * (v - x[i]) / (x[i + 1] - x[i]);
}

// One entry for each 1000 ft from 0 to 70000 ft, read by density_ratio_root.
const real root_ratio[71] = {
    1,      0.985L, 0.971L, 0.957L, 0.942L, 0.928L, 0.914L, 0.9L,   0.887L, 0.873L, 0.859L, 0.846L,
    0.833L, 0.819L, 0.806L, 0.793L, 0.78L,  0.768L, 0.755L, 0.742L, 0.73L,  0.718L, 0.705L, 0.693L,
    0.681L, 0.669L, 0.653L, 0.646L, 0.635L, 0.623L, 0.612L, 0.601L, 0.589L, 0.578L, 0.568L, 0.557L,
    0.546L, 0.533L, 0.521L, 0.508L, 0.496L, 0.485L, 0.473L, 0.462L, 0.451L, 0.44L,  0.43L,  0.419L,
    0.409L, 0.4L,   0.39L,  0.381L, 0.372L, 0.363L, 0.354L, 0.346L, 0.337L, 0.329L, 0.322L, 0.314L,
    0.307L, 0.299L, 0.292L, 0.285L, 0.278L, 0.272L, 0.265L, 0.259L, 0.252L, 0.246L, 0.241L};

// Thrust (lbf): Mach 0, 0.2 .. 2.2 by altitude 0, 10000 .. 70000 ft.
const real thrust_table[3][12][8] = {
    {{1060, 783, 565, 396, 261, 161, 100, 61},
     {635, 469, 338, 237, 156, 97, 60, 37},
     {60, 44, 32, 22, 15, 9, 6, 3},
     {-1020, -754, -544, -381, -251, -155, -96, -59},
     {-2200, -1626, -1173, -823, -541, -334, -207, -128},
     {-3500, -2587, -1866, -1309, -861, -532, -329, -203},
     {-4366, -3226, -2327, -1633, -1074, -664, -410, -253},
     {-5348, -3952, -2851, -2000, -1316, -813, -503, -310},
     {-6331, -4679, -3374, -2368, -1557, -962, -595, -367},
     {-7313, -5405, -3898, -2735, -1799, -1112, -687, -424},
     {-8296, -6131, -4422, -3103, -2041, -1261, -780, -481},
     {-9278, -6857, -4945, -3470, -2282, -1410, -872, -538}},
    {{18500, 12327, 7026, 3302, 2340, 1586},
     {18500, 12515, 7410, 3656, 2470, 1662},
     {18500, 12703, 7820, 3882, 2600, 1887},
     {18500, 12891, 8230, 4218, 2840, 2263},
     {18500, 13079, 8640, 4815, 3250, 2788},
     {18500, 13268, 9050, 6152, 4360, 3558},
     {18500, 13451, 9562, 6812, 5041, 3949},
     {18500, 13634, 10167, 7592, 5846, 4411},
     {18500, 13817, 10865, 8492, 6775, 4945},
     {18500, 14000, 11657, 9111, 7829, 5549},
     {18500, 14183, 12541, 10652, 9006, 6225},
     {18500, 14368, 13519, 11912, 10307, 6972}},
    {{29100, 21825, 14528, 9567, 5573, 2833},
     {29100, 22116, 14614, 9894, 5696, 3201},
     {29100, 22407, 14871, 10061, 6064, 3492},
     {29100, 22698, 15300, 10678, 6678, 3973},
     {29100, 22989, 15900, 11541, 7538, 4860},
     {29100, 23280, 16800, 12652, 8643, 5800},
     {29100, 23571, 17615, 14009, 9994, 6515},
     {29100, 23862, 18730, 15614, 11590, 7146},
     {29100, 24153, 20017, 17465, 13432, 7862},
     {29100, 24444, 21475, 19562, 14540, 8656},
     {29100, 24735, 23104, 21907, 16000, 9584},
     {29100, 25026, 24735, 24498, 17800, 10800}}};

// ---------------------------------------------------------------------------
// Shared physics.

void to_matrix(state &s)
{
    // The rotation matrix of the unit quaternion (a, b, c, d). Its rows are the body axes in world
    // terms: world_to_body multiplies by rows and body_to_world by columns.
    const real a = s.quaternion[0], b = s.quaternion[1], c = s.quaternion[2], d = s.quaternion[3];
    s.matrix[0][0] = a * a + b * b - c * c - d * d;
    s.matrix[0][1] = 2 * (a * d + b * c);
    s.matrix[0][2] = 2 * (b * d - a * c);
    s.matrix[1][0] = 2 * (b * c - a * d);
    s.matrix[1][1] = a * a - b * b + c * c - d * d;
    s.matrix[1][2] = 2 * (a * b + c * d);
    s.matrix[2][0] = 2 * (a * c + b * d);
    s.matrix[2][1] = 2 * (c * d - a * b);
    s.matrix[2][2] = a * a - b * b - c * c + d * d;
}

// Builds the quaternion from the half-angle sines and cosines; level_at_touchdown uses it to
// rebuild the attitude with zero roll.
void from_euler(real q[4], real roll, real pitch, real heading)
{
    const real cr = cosine(roll / 2), sr = sine(roll / 2);
    const real cp = cosine(pitch / 2), sp = sine(pitch / 2);
    const real ch = cosine(heading / 2), sh = sine(heading / 2);
    q[0] = ch * cp * cr + sh * sp * sr;
    q[1] = ch * cp * sr - sh * sp * cr;
    q[2] = ch * sp * cr + sh * cp * sr;
    q[3] = sh * cp * cr - ch * sp * sr;
}

void to_euler(state &s)
{
    to_matrix(s);
    // The pitch sine is clamped so that rounding past plus or minus 1 cannot leave arcsine's
    // domain.
    const real sin_pitch = clamp(-s.matrix[0][2], -1, 1);
    s.pitch = arcsine(sin_pitch);
    // Within about 1e-12 of straight up or down, heading and roll cannot be told apart, so both
    // are set to zero.
    if (fabsl(sin_pitch) > 0.999999999999L) {
        s.heading = 0;
        s.roll = 0;
        return;
    }
    const real cp = cosine(s.pitch);
    // arccosine gives only 0..pi, so the signs of heading and roll come from other matrix entries.
    s.heading = arccosine(clamp(s.matrix[0][0] / cp, -1, 1));
    if (s.matrix[0][1] < 0)
        s.heading = -s.heading;
    s.roll = arccosine(clamp(s.matrix[2][2] / cp, -1, 1));
    if (s.matrix[1][2] < 0)
        s.roll = -s.roll;
}

void quaternion_rates(state &s, real p, real q, real r)
{
    // With the surfaces failed and in the air, p gets a nudge of -1, 0 or +1 times 0.0005 vt; only
    // this case draws.
    if (has(s, SURFACES) && !s.ground_contact)
        p += s.vt * 0.0025L * (draw(s) % 3 - 1) * 0.2L;
    const real *e = s.quaternion;
    // k pulls the quaternion toward unit length: it is positive when the norm is below one and
    // negative above.
    const real k = 0.1L * (1 - (e[0] * e[0] + e[1] * e[1] + e[2] * e[2] + e[3] * e[3]));
    s.quaternion_dot[0] = k * e[0] - (e[1] * p + e[2] * q + e[3] * r) / 2;
    s.quaternion_dot[1] = k * e[1] + (e[0] * p + e[2] * r - e[3] * q) / 2;
    s.quaternion_dot[2] = k * e[2] + (e[0] * q + e[3] * p - e[1] * r) / 2;
    s.quaternion_dot[3] = k * e[3] + (e[0] * r + e[1] * q - e[2] * p) / 2;
}

// Transposed matrix times a body vector.
void body_to_world(const state &s, const real in[3], real out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = s.matrix[0][i] * in[0] + s.matrix[1][i] * in[1] + s.matrix[2][i] * in[2];
}

void world_to_body(const state &s, const real in[3], real out[3])
{
    // The matrix times a world vector; for a unit quaternion this undoes body_to_world.
    for (int i = 0; i < 3; i++)
        out[i] = s.matrix[i][0] * in[0] + s.matrix[i][1] * in[1] + s.matrix[i][2] * in[2];
}

void cap_speed(real v[3])
{
    const real length = sqrtl(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A speed over 4000 is scaled back to 4000 with its direction kept; slower vectors are
    // untouched.
    if (length > 4000) {
        for (int i = 0; i < 3; i++)
            v[i] = v[i] * 4000 / length;
    }
}

void normalise(real q[4])
{
    // Divides by the length, so the quaternion must not be zero.
    const real length = sqrtl(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int i = 0; i < 4; i++)
        q[i] /= length;
}

int32_t contact_test(state &s, const environment &env)
{
    real &north = s.position[0], &east = s.position[1], &down = s.position[2];
    // The clamp keeps north and east times 256 within 0..268435455 for the terrain lookup.
    north = clamp(north, 0, 1048575.99609375L);
    east = clamp(east, 0, 1048575.99609375L);
    // terrain gets east, then north, each times 256, and its result is divided by 256; with no
    // terrain routine the ground is at height zero.
    const int32_t height = env.terrain ? env.terrain((int32_t)whole(east * 256), (int32_t)whole(north * 256)) : 0;
    real ground = -(real)height / 256;
    // Down is positive, so the ground sits at minus the height; with the gear down the contact
    // plane is 5 higher.
    if (!s.gear_up)
        ground -= 5;
    int32_t contact = s.ground_contact;
    // Down is held at -100000 at most, and going below the ground puts the aircraft on it and
    // starts contact.
    if (down < -100000) {
        down = -100000;
    } else if (down > ground) {
        down = ground;
        contact = 1;
    }
    // An aircraft already in contact leaves it when its sink rate, w cos(pitch) - u sin(pitch),
    // falls below -0.2, or when it is more than 40 above the ground.
    if (s.ground_contact) {
        if (s.velocity[0] * sine(s.pitch) > s.velocity[2] * cosine(s.pitch) + 0.2L)
            contact = 0;
        if (down < ground - 40)
            contact = 0;
    }
    return contact;
}

void level_at_touchdown(state &s)
{
    // At touchdown the roll and yaw rates, accelerations and targets go to zero, and the nose-down
    // pitch rate, acceleration, target and pitch are cut to zero. The attitude is then rebuilt
    // from pitch and heading with no roll, and the matrix is redone.
    s.rate[0] = 0;
    s.rate[2] = 0;
    if (s.rate[1] < 0)
        s.rate[1] = 0;
    s.rate_dot[0] = 0;
    s.rate_dot[2] = 0;
    if (s.rate_dot[1] < 0)
        s.rate_dot[1] = 0;
    s.roll_target = 0;
    s.yaw_target = 0;
    if (s.pitch_target < 0)
        s.pitch_target = 0;
    s.roll = 0;
    if (s.pitch < 0)
        s.pitch = 0;
    from_euler(s.quaternion, 0, s.pitch, s.heading);
    to_matrix(s);
}

void air_data(state &s)
{
    const real u = s.velocity[0], v = s.velocity[1], w = s.velocity[2];
    // vt takes the sign of u, so flying backward gives a negative airspeed, which the drag branch
    // reads.
    s.vt = sqrtl(u * u + v * v + w * w);
    if (u < 0)
        s.vt = -s.vt;
    // alpha is zero unless u is positive, and beta is zero on the ground.
    s.alpha = u > 0 ? atan2l(w, u) : 0;
    s.beta = s.ground_contact ? 0 : atan2l(v, u);
    s.altitude = -s.position[2];
    real a;
    atmosphere_tabulated(s.altitude, &s.rho, &a);
    s.mach = s.vt / a;
    s.qbar = s.rho * s.vt * s.vt / 2;
    // Truncated twice: vt 300.7 at 5000.9 ft gives 300 x 0.928 = 278.4, which is stored as 278.
    s.eas = (real)whole((real)whole(s.vt) * density_ratio_root((int32_t)whole(s.altitude)));
}

// ---------------------------------------------------------------------------
// Engine.

real demand(real lever)
{
    // The two lines meet near 50 at lever 0.77: 0.77 x 64.94 is about 50.004, and 0.77 x 217.38 -
    // 117.38 is about 50.003.
    if (lever <= 0.77L)
        return lever * 64.94L;
    return lever * 217.38L - 117.38L;
}

real gain(real x)
{
    // Continuous at both ends: 1.9 - 0.9 = 1 at 25, and 1.9 - 1.8 = 0.1 at 50.
    if (x <= 25)
        return 1;
    if (x >= 50)
        return 0.1L;
    return 1.9L - 0.036L * x;
}

real spool_rate(real fraction, real lever)
{
    // With demand at or above 50, a spool under 50 accelerates as if toward 60, and one at or
    // above 50 moves toward d at 0.04 per unit of gap. With demand below 50, a spool at or above
    // 50 falls toward 40 at 0.06, and one below it moves toward d, with the gain slowing large
    // gaps.
    const real c = 100 * fraction, d = demand(lever);
    if (d >= 50)
        return c >= 50 ? 0.04L * (d - c) : 0.02L * (60 - c) * gain(60 - c);
    return c >= 50 ? 0.06L * (40 - c) : 0.02L * (d - c) * gain(d - c);
}

real flow(real x, real altitude, real s0, real s1, real h0, real h1, const environment &env)
{
    // With infinite fuel the flow is zero, so burn takes nothing.
    if (env.infinite_fuel)
        return 0;
    x = clamp(x, 0, 1);
    altitude = clamp(altitude, 0, 40000);
    const real sea = s0 + (s1 - s0) * x, high = h0 + (h1 - h0) * x;
    // Linear in x, then linear in altitude from sea level to 36000. Altitude is clamped to 40000,
    // so 36000..40000 extends the line past the high value.
    return sea + (high - sea) * altitude / 36000;
}

real dry(real x, real altitude, const environment &env)
{
    return flow(x, altitude, 0.028L, 3.361L, 0.028L, 0.847L, env);
}

real wet(real x, real altitude, const environment &env)
{
    return flow(x, altitude, 3.361L, 17.206L, 0.847L, 5.703L, env);
}

void burn(state &s, const environment &env, real h)
{
    // Without a leak both factors rest at 1. With a leak, the factor moves 0.2 x h of the gap
    // toward a target, and once within 0.1 of it a new target from 1.0 to 2.9 is drawn.
    if (!has(s, FUEL_LEAK)) {
        s.leak_factor = 1;
        s.leak_target = 1;
    } else if (fabsl(s.leak_target - s.leak_factor) <= 0.1L) {
        s.leak_target = 1 + 0.1L * (draw(s) % 20);
    } else {
        s.leak_factor += 0.2L * h * (s.leak_target - s.leak_factor);
    }
    // Above spool 0.6 the flow follows the reheat curve, or the dry curve over the spool's 0.6..1
    // span. With the engine stopped and the tank empty, the last flow decays. Otherwise the flow
    // is the idle flow times spool x 5/3, which equals the idle flow at spool 0.6.
    if (s.spool >= 0.6L) {
        s.fuel_flow = (s.reheat > 0 ? wet(s.reheat, s.altitude, env) : dry(2.5L * (s.spool - 0.6L), s.altitude, env)) *
                      s.leak_factor;
    } else if (!s.running && s.fuel <= 0) {
        s.fuel_flow -= 0.3L * h * s.leak_factor * s.fuel_flow;
    } else {
        s.fuel_flow = dry(0, s.altitude, env) * s.spool * (5.0L / 3.0L) * s.leak_factor;
    }
    s.fuel -= h * s.fuel_flow;
    // The low-fuel flag is set once, and the message count grows only on the step that sets it.
    if (s.fuel < 650 && !has(s, FUEL_LOW)) {
        s.fuel_low_messages++;
        s.failures[FUEL_LOW.byte] |= FUEL_LOW.mask;
    }
    // An empty tank is held at zero and stops the engine, so later steps take the stopped branch.
    if (s.fuel < 0) {
        s.fuel = 0;
        s.running = 0;
    }
}

void temperature(state &s, const environment &env, real h)
{
    if (has(s, ENGINE_FIRE)) {
        // The deadline is drawn once per fire, 200 x (10..59), that is 2000 to 11800, after the
        // current game time. Past it, each substep adds a crash request.
        if (s.fire_deadline == 0)
            s.fire_deadline = env.game_time + 200 * (real)(draw(s) % 50 + 10);
        if (env.game_time > s.fire_deadline)
            s.crash_requests++;
        // Unfought, the temperature climbs toward 1100. Once 400 has passed since the extinguisher
        // started, the fire flag, the extinguishing and the deadline clear.
        if (!s.extinguishing) {
            s.temperature += 0.1L * h * (1100 - s.temperature);
        } else if (env.game_time > s.extinguisher_start + 400) {
            s.failures[ENGINE_FIRE.byte] &= (uint8_t)~ENGINE_FIRE.mask;
            s.extinguishing = 0;
            s.fire_deadline = 0;
        }
        // One draw in ten raises damage_level by 0.4 percent of what is left to 1.
        if (draw(s) % 10 == 1)
            s.damage_level += 0.004L * (1 - s.damage_level);
        return;
    }
    // With no fire, the temperature decays while stopped; otherwise it moves toward 1000 when
    // damaged, 900 in reheat, or 700.
    if (!s.running)
        s.temperature -= 0.01L * h * s.temperature;
    else if (has(s, ENGINE_DAMAGE))
        s.temperature += 0.08L * h * (1000 - s.temperature);
    else
        s.temperature += 0.05L * h * ((s.reheat > 0 ? 900 : 700) - s.temperature);
}

void engine(state &s, const environment &env, real h)
{
    const real lever = s.throttle;
    if (!s.running) {
        // A stopped engine loses 0.1 x h of its spool and gives no thrust or reheat, but it still
        // burns and cools.
        s.spool -= 0.1L * h * s.spool;
        s.thrust = 0;
        s.reheat = 0;
        burn(s, env, h);
        temperature(s, env, h);
        return;
    }
    // Taken before the update, so the reheat gives no thrust on the substep the lever falls under
    // 0.76, while the reheat itself is reset below.
    const real step_reheat = (s.reheat > 0 && lever < 0.76L) ? 0 : s.reheat;
    // core maps spool 0.6..1 to 0..1, and spool_rate sees it as 50 x core percent. The lever is
    // clamped to 0.76 here, so the demand stays about 49.35, under 50, and the core follows the
    // two lower laws.
    real core = 2.5L * (s.spool - 0.6L);
    core += h * spool_rate(core / 2, clamp(lever, 0, 0.76L));
    s.spool = 0.6L + 0.4L * core;
    // Reheat builds only with the lever at 0.76 or more and the spool above 0.98. With any of the
    // three failures it decays; otherwise it spools on top of the core toward the full lever's
    // demand.
    if (lever < 0.76L || s.spool <= 0.98L) {
        s.reheat = 0;
    } else if (has(s, AFTERBURNER) || has(s, ENGINE_DAMAGE) || has(s, ENGINE_FIRE)) {
        s.reheat -= 0.3L * h * s.reheat;
    } else {
        const real total = core + s.reheat;
        s.reheat = total + h * spool_rate(total / 2, lever) - core;
    }
    burn(s, env, h);
    temperature(s, env, h);

    // Thrust blends table 1 toward table 2 by the reheat (capped at 1), or table 0 toward table 1
    // by the core.
    const real max_dry = thrust(1, s.mach, s.altitude);
    if (step_reheat > 0)
        s.thrust = max_dry + (thrust(2, s.mach, s.altitude) - max_dry) * (step_reheat < 1 ? step_reheat : 1);
    else
        s.thrust = thrust(0, s.mach, s.altitude) +
                   (max_dry - thrust(0, s.mach, s.altitude)) * clamp(2.5L * (s.spool - 0.6L), 0, 1);

    // Damage pulls the spool toward 0.6 by a random share each substep, and each draw advances the
    // seed.
    if (s.damage_level > 0)
        s.spool -= (s.spool - 0.6L) * 0.001L * h * ((real)(draw(s) % 2200) + 1000 * s.damage_level);
    if (has(s, ENGINE_DAMAGE))
        s.spool -= (s.spool - 0.6L) * 0.001L * h * (real)(draw(s) % 2200);
}

// ---------------------------------------------------------------------------
// Model 1.

void control_laws(state &s)
{
    // Flying backward, the surfaces are centred and the throttle follows the lever; no losses are
    // drawn.
    if (s.velocity[0] < 0) {
        s.aileron = s.stabilator = s.rudder = 0;
        s.throttle = s.lever;
        return;
    }
    // loss_armed is set again while the surfaces work. The first step with them failed clears it
    // and draws for each slot once: a 6 in 10 chance of a loss of 0, 0.1, up to 0.4, with one or
    // two draws per slot in this order.
    if (!has(s, SURFACES)) {
        s.loss_armed = 1;
    } else if (s.loss_armed) {
        s.loss_armed = 0;
        // Rudder, stabilator, aileron; positive before negative.
        for (int slot : {4, 5, 2, 3, 0, 1})
            if (draw(s) % 10 > 3)
                s.loss[slot] = 0.1L * (draw(s) % 5);
    }
    s.throttle = s.lever;
    // At zero dynamic pressure the aileron goes straight to plus or minus 0.375 by the sign of the
    // input. Otherwise full input reaches the 0.375 limit only at qbar 106.875 or less; qbar
    // 213.75 gives 0.1875.
    if (s.qbar == 0)
        s.aileron = s.roll_input > 0 ? 0.375L : (s.roll_input < 0 ? -0.375L : 0);
    else
        s.aileron = clamp(106.875L / s.qbar * s.roll_input * 0.375L, -0.375L, 0.375L);
    s.stabilator = clamp(0.436L * s.pitch_input, -0.436L, 0.436L);
    s.rudder = clamp(0.524L * s.yaw_input, -0.524L, 0.524L);
    // Each loss is picked by the sign of its deflection, with zero counted as negative, and cuts
    // that deflection by its share.
    if (has(s, SURFACES)) {
        s.aileron *= 1 - s.loss[s.aileron > 0 ? 0 : 1];
        s.stabilator *= 1 - s.loss[s.stabilator > 0 ? 2 : 3];
        s.rudder *= 1 - s.loss[s.rudder > 0 ? 4 : 5];
    }
}

void mass(state &s, const environment &env)
{
    // Stores weigh nothing when invulnerable or with unlimited weapons.
    s.stores_mass = (env.invulnerable || env.weapons_unlimited) ? 0 : env.stores_mass;
    // Fuel past 6972 is kept only up to the room the fitted tanks give (the centre tank weight
    // less 100, and each wing tank weight less 120), in whole units; the rest is dropped.
    if (s.fuel > 6972) {
        const int64_t beyond = whole(s.fuel - 6972);
        int64_t room = env.centre_tank ? whole(env.centre_tank_weight - 100) : 0;
        if (env.wing_tanks)
            room = whole((real)room + 2 * (env.wing_tank_weight - 120));
        if (beyond > room)
            s.fuel -= (real)(beyond - room);
    }
    s.weight = s.fuel + 19020 + s.stores_mass;
}

void model1_dynamics(state &s, const environment &env, real h)
{
    air_data(s);
    // The attitude's sines and cosines as they stand before the forces.
    const real cr = cosine(s.roll), sr = sine(s.roll), cp = cosine(s.pitch), sp = sine(s.pitch);
    const real ca = cosine(s.alpha), sa = sine(s.alpha), cb = cosine(s.beta), sb = sine(s.beta);

    // Forces.
    s.c_lift = lift(s.alpha) * fabsl(cb);
    // Failed flaps hold their extension. Working flaps deploy below 510: vt 340 gives 1020 / 340 -
    // 2 = 1, and 510 gives 0.
    if (has(s, FLAPS)) {
        s.c_lift += 0.4L * s.flap_extension;
    } else if (s.vt < 510) {
        s.flap_extension = s.vt == 0 ? 1 : clamp(1020 / s.vt - 2, 0, 1);
        s.c_lift += 0.4L * s.flap_extension;
    }
    real cd0;
    // Below Mach 0.4 a separate low-speed curve is used. Otherwise the table drag applies, negated
    // when flying backward so the drag force still opposes the motion.
    if (0 < s.mach && s.mach < 0.4L)
        cd0 = 0.34L - 2 * s.mach * s.mach;
    else
        cd0 = s.vt < 0 ? -drag_zero(s.mach) : drag_zero(s.mach);
    s.c_drag = cd0 + 0.117L * s.c_lift * s.c_lift + (s.air_brake_angle > 0 ? 0.11L * cosine(s.air_brake_angle) : 0) +
               (s.gear_down ? 0.02L : 0) + s.stores_mass * 5e-7L;
    s.sqbar = s.qbar * s.wing_area;
    s.c_side = -0.8L * sb;
    s.lift = s.sqbar * s.c_lift;
    s.drag = s.sqbar * s.c_drag;
    // On the ground, friction acts on the weight that lift does not carry: 0.1 on wheels, 0.3 when
    // braking, and 0.8 with the gear up.
    if (s.ground_contact) {
        const real load = s.weight - s.lift;
        s.drag += (s.gear_down ? 0.1L + (s.wheel_brakes ? 0.2L : 0) : 0.8L) * load;
    }
    s.force_x = s.lift * sa - s.drag * ca * cb;
    s.force_y = s.sqbar * s.c_side;
    s.force_z = -s.lift * ca - s.drag * sa * cb;

    // Target rates.
    s.stabilator = clamp(s.alpha + s.stabilator, -0.436L, 0.436L);
    const real e = s.stabilator;
    real restore = 0;
    // On the ground a restoring term comes from the weight and the normal force. At rest it is 101
    // times its value at 150, and past 90 degrees of pitch it is reversed.
    if (s.ground_contact) {
        restore = 8e-06L * (s.weight * cp + s.force_z);
        if (s.vt <= 150)
            restore *= 1 + 100 * (1 - clamp(s.vt / 150, 0, 1));
        if (s.pitch > 1.570796326795L)
            restore = -restore;
    }
    real m = s.qbar * s.c_pitch * sine(e - s.alpha) * cosine(e / 2);
    const real qs = s.qbar * s.wing_area;
    // c is the lift coefficient the weight needs, kept within 0.188 x 9 / g_limit .. 1.7, so n =
    // 1.7 / c runs from 1 to about g_limit before the authority factor.
    real c = qs == 0 ? 1.7L : s.weight / qs;
    if (c > 1.7L)
        c = 1.7L;
    if (c < 0.188L * 9 / s.g_limit)
        c = 0.188L * 9 / s.g_limit;
    // pitch_authority recovers toward 1 up to 8.8 g and sinks toward 0.8 above it.
    if (s.g_force <= 8.8L)
        s.pitch_authority += 0.015L * (1 - s.pitch_authority);
    else
        s.pitch_authority -= 0.015L * (s.pitch_authority - 0.8L);
    real n = 1.7L / c * s.pitch_authority;
    if (m <= 0)
        n *= 0.4L;
    // The pitch moment is limited to n x 1845 / u degrees, turned to radians, with u at least 170:
    // n 4 at u 400 gives 18.45 degrees.
    const real limit = n * 1845 / clamp(s.velocity[0], 170, 10000) * DEG;
    m = clamp(m, -limit, limit);
    if (s.ground_contact) {
        // On the ground the pitch is held at 14 degrees at most, and a rising rate is turned back;
        // the moment is then doubled less the restoring term.
        if (s.pitch > 0.2443460952792222L) {
            if (s.rate[1] > 0) {
                s.rate[1] = -s.rate[1];
                s.rate_dot[1] = 2 * s.rate[1];
            }
            s.pitch = 0.2443460952792222L;
        }
        m = 2 * m - restore;
    }

    real y = s.yaw_target;
    if (!s.ground_contact) {
        // In the air the rudder's factor k falls with the fourth power of speed: vt 500 gives
        // speed 50 and k = 2500000 / 6250000 = 0.4. The alpha factor falls from 1 at 14 degrees to
        // about 0 at 25.
        const real speed = 0.1L * (s.vt > 1 ? s.vt : 1);
        real k = 2500000.0L / (speed * speed * speed * speed);
        if (k < 0)
            k = 0;
        const real a = clamp(fabsl(s.alpha), 0.2443460952792222L, 0.4363323129986112L);
        y = s.qbar * s.c_yaw * sine(s.rudder * k / 3 + s.beta) * (1 - 5.208707228461686L * (a - 0.2443460952792222L)) *
            (real)0.002f;
    } else if (s.gear_down) {
        // With the gear down on the ground the rudder steers by speed in knots; the factor is 1 up
        // to about 20 knots and 0 from about 223.
        const real knots = 0.5924170616113744L * s.vt;
        const real w = clamp(knots, 0.01L, 100000);
        y = sine(s.rudder) * knots * 0.07854L * clamp(403.8L / (w * w) - 0.0081L, 0, 1);
    }

    real levelling = 0;
    // Within 10 degrees of level the roll is pulled toward wings level; an exact zero roll is
    // nudged off zero so the division by degrees squared is defined.
    if (fabsl(s.roll) < 10 * DEG) {
        if (s.roll == 0)
            s.roll = 1e-05L;
        const real degrees = RAD_TO_DEG * s.roll;
        levelling = (s.roll >= 0 ? 50 : -50) / (degrees * degrees) * (1 - cosine(s.roll)) / 2;
    }
    // The aileron's roll authority fades with the size of alpha and is gone at 0.6.
    const real a = fabsl(s.alpha) < 0.6L ? fabsl(s.alpha) : 0.6L;
    real r = s.qbar * s.c_roll * sine(s.aileron) * (0.6L - a) - levelling;
    // With the gear down, both the roll and pitch targets are halved.
    if (s.gear_down) {
        r /= 2;
        m /= 2;
    }
    s.roll_target = r;
    s.pitch_target = m;
    s.yaw_target = y;

    // The engine runs after the targets and before the translation, so this substep's thrust is
    // used below.
    engine(s, env, h);

    // Translation.
    const real g = s.gravity, wt = s.weight;
    const real u = s.velocity[0], v = s.velocity[1], w = s.velocity[2];
    const real p = s.rate[0], q = s.rate[1], rr = s.rate[2];
    // Body-axis accelerations: rotation coupling, forces over mass (weight over g), and gravity
    // resolved by pitch and roll.
    s.velocity_dot[0] = rr * v - q * w + (s.thrust + s.force_x) * g / wt - g * sp;
    s.velocity_dot[1] = p * w - rr * u + s.force_y * g / wt + g * sr * cp;
    s.velocity_dot[2] = q * u - p * v + s.force_z * g / wt + g * cr * cp;
    // On the ground the load factor combines the gravity component and the normal force; in the
    // air it is minus the z force over weight.
    s.g_force = s.ground_contact ? cr * cp * (1 - s.force_z * cp / wt) + s.force_z / wt : -s.force_z / wt;

    quaternion_rates(s, s.rate[0], s.rate[1], s.rate[2]);

    // First-order lags toward the targets.
    auto lag = [h](real k) { return k * (1 - k * h / 2 * (1 - k * h / 3)); };
    // lag(k) is k(1 - kh/2 + k²h²/6), the series of (1 - e^(-kh)) / h, so one step closes the gap
    // as an exact first-order lag would; pitch closes at 4, yaw at 2 and roll at 7.
    s.rate_dot[1] = lag(4) * (s.pitch_target - s.rate[1]);
    // In the air the yaw target is limited to about 9.9 degrees per second and the roll target to
    // 270; on the ground the roll rate is frozen.
    s.rate_dot[2] = lag(2) * ((s.ground_contact ? s.yaw_target : clamp(s.yaw_target, -0.17278759594745L,
                                                                        0.17278759594745L)) -
                              s.rate[2]);
    s.rate_dot[0] = s.ground_contact ? 0 : lag(7) * (clamp(s.roll_target, -4.712388980385L, 4.712388980385L) - s.rate[0]);

    // The Euler angles and world velocity come from the quaternion before it is integrated.
    to_euler(s);
    body_to_world(s, s.velocity, s.ned_velocity);
}

void model1_integrate(state &s, const environment &env, real h)
{
    // The quaternion is renormalised after each step so its length stays one.
    for (int i = 0; i < 4; i++)
        s.quaternion[i] += h * s.quaternion_dot[i];
    normalise(s.quaternion);
    for (int i = 0; i < 3; i++)
        s.rate[i] += h * s.rate_dot[i];
    // On the ground with the nose at or below level, a pitch-down rate is stopped.
    if (s.ground_contact && s.pitch <= 0 && s.rate[1] < 0) {
        s.rate[1] = 0;
        s.pitch = 0;
    }
    s.position[0] += h * s.ned_velocity[0];
    s.position[1] += h * s.ned_velocity[1];
    // The world sink rate is damped by 0.0002 |d| d in full below u 420, fading to nothing at 840;
    // at u 630, k is 0.5.
    const real k = (clamp(s.velocity[0], 420, 840) - 420) / 420;
    real &d = s.ned_velocity[2];
    d -= 0.0002L * fabsl(d) * d * (1 - k);
    s.position[2] += h * d;

    // contact_test clamps the position. The touchdown values are taken before level_at_touchdown
    // zeroes the roll and any nose-down pitch.
    const int32_t contact = contact_test(s, env);
    if (contact && !s.ground_contact) {
        s.touchdown_pitch = s.pitch;
        s.touchdown_roll = s.roll;
        s.touchdown_beta = s.beta;
        s.touchdown_sink = s.velocity[2] * cosine(s.pitch) - s.velocity[0] * sine(s.pitch);
        level_at_touchdown(s);
    }
    s.ground_contact = contact;

    // On the ground, side speed is dropped, backward speed is stopped, and any downward world
    // velocity is removed by a round trip through world axes.
    s.velocity[0] += h * s.velocity_dot[0];
    if (s.ground_contact) {
        s.velocity[1] = 0;
        s.velocity[2] += h * s.velocity_dot[2];
        if (s.velocity[0] < 0)
            s.velocity[0] = 0;
        real ned[3];
        body_to_world(s, s.velocity, ned);
        if (ned[2] > 0)
            ned[2] = 0;
        world_to_body(s, ned, s.velocity);
    } else {
        s.velocity[1] += h * s.velocity_dot[1];
        s.velocity[2] += h * s.velocity_dot[2];
    }
    cap_speed(s.velocity);
}

real sub_step(real frame_dt)
{
    // A tenth of the frame, so the ten substeps cover it; frames of 0.001 or less get 0.0001.
    return frame_dt > 0.001L ? frame_dt / 10 : 0.0001L;
}

} // namespace

void last_bits_from(uint64_t seed)
{
    // Zero turns the last-bit moves off; the state is kept per thread.
    last_bits = seed;
}

// ---------------------------------------------------------------------------
// Tables and laws.

void atmosphere(real altitude, real *density, real *speed_of_sound)
{
    real t, p; // Rankine, lbf/ft^2
    // Below 36089.2 ft the temperature falls linearly and the pressure follows a power law; above
    // it, the temperature is constant and the pressure falls exponentially.
    if (altitude < 36089.2L) {
        t = 518.67L - 0.00356616L * altitude;
        p = 2116.22L * powl(t / 518.67L, 5.255912L);
    } else {
        t = 389.970138528L;
        p = 472.6773L * expl(-32.1741L * (altitude - 36089.2L) / 669404.8253167248L);
    }
    *density = p / (1716.554061917388L * t);
    *speed_of_sound = sqrtl(2403.175686684344L * t);
}

void atmosphere_tabulated(real altitude, real *density, real *speed_of_sound)
{
    // Linear between the values at whole thousands of feet; the altitude is clamped just under
    // 70000, so the highest point read is 70000.
    altitude = clamp(altitude, 0, 69999.99999L);
    const real low = 1000 * floorl(altitude / 1000);
    real d0, a0, d1, a1;
    atmosphere(low, &d0, &a0);
    atmosphere(low + 1000, &d1, &a1);
    const real f = (altitude - low) / 1000;
    *density = d0 + f * (d1 - d0);
    *speed_of_sound = a0 + f * (a1 - a0);
}

real lift(real alpha)
{
    real x[7];
    for (int i = 0; i < 7; i++)
        x[i] = lift_deg[i] * DEG;
    // The breakpoints are in degrees and are converted here; alpha is clamped to -pi/2 .. about
    // pi/2 - 0.001.
    return interpolate(x, lift_val, 7, clamp(alpha, -1.570796326795L, 1.569796326795L));
}

real drag_zero(real mach)
{
    // Mach is clamped to 0..9.999, so anything past 1.1 reads the flat 0.045 segment.
    return interpolate(drag_mach, drag_val, 6, clamp(mach, 0, 9.999L));
}

real thrust(int32_t table, real mach, real altitude)
{
    // Bilinear in Mach steps of 0.2 and altitude steps of 10000 ft. Mach 0.5 at 15000 ft gives row
    // 3, column 1, tm 0.5 and ta 0.5, the mean of four entries. The clamps keep the row at most 11
    // and column + 1 at most 7.
    mach = clamp(mach, 0, 2.199L);
    altitude = clamp(altitude, 0, 69999);
    const int row = (int)(mach / 0.2L) + 1, column = (int)(altitude / 10000);
    const real tm = (mach - (row - 1) * 0.2L) / 0.2L, ta = (altitude - column * 10000) / 10000;
    const auto &t = thrust_table[table];
    return t[row - 1][column] * (1 - tm) * (1 - ta) + t[row][column] * tm * (1 - ta) +
           t[row - 1][column + 1] * (1 - tm) * ta + t[row][column + 1] * tm * ta;
}

real density_ratio_root(int32_t altitude)
{
    // Outside 0..69999 the 70000 ft value 0.241 is returned.
    if (altitude < 0 || altitude >= 70000)
        return 0.241L;
    const int i = altitude / 1000;
    const real f = (real)(altitude % 1000) / 1000;
    return root_ratio[i] * (1 - f) + root_ratio[i + 1] * f;
}

void model1_substep(state &s, const environment &env, real h)
{
    // Controls, then mass, then forces and rates, then integration; the dynamics read the controls
    // and weight set just before.
    control_laws(s);
    mass(s, env);
    model1_dynamics(s, env, h);
    model1_integrate(s, env, h);
}

void model0_substep(state &s, const environment &env, real h)
{
    air_data(s);
    // In model 0 each derivative closes its gap within one substep: speed toward 4000 x lever, and
    // the roll, pitch and yaw rates toward pi, pi/2 and pi/4 times their inputs.
    s.velocity_dot[0] = (4000 * clamp(s.lever, 0, 1) - s.vt) / h;
    s.velocity_dot[1] = 0;
    s.velocity_dot[2] = 0;
    quaternion_rates(s, s.rate[0], s.rate[1], s.rate[2]);
    s.rate_dot[0] = (PI * s.roll_input - s.rate[0]) / h;
    s.rate_dot[1] = (PI / 2 * s.pitch_input - s.rate[1]) / h;
    s.rate_dot[2] = (PI / 4 * s.yaw_input - s.rate[2]) / h;
    to_euler(s);
    body_to_world(s, s.velocity, s.ned_velocity);

    for (int i = 0; i < 3; i++)
        s.velocity[i] += h * s.velocity_dot[i];
    cap_speed(s.velocity);
    for (int i = 0; i < 4; i++)
        s.quaternion[i] += h * s.quaternion_dot[i];
    normalise(s.quaternion);
    for (int i = 0; i < 3; i++) {
        s.rate[i] += h * s.rate_dot[i];
        s.position[i] += h * s.ned_velocity[i];
    }
    contact_test(s, env); // keeps the position; the contact stays as it was
}

void model1_step(state &s, const environment &env, real frame_dt)
{
    const real h = sub_step(frame_dt);
    for (int i = 0; i < 10; i++) {
        model1_substep(s, env, h);
        // A new contact marks the aircraft landed. A touchdown after takeoff_time is counted, with
        // its speed, sideslip, sink, pitch and roll.
        if (!s.previous_contact && s.ground_contact) {
            s.landed = 1;
            if (env.game_time > s.takeoff_time) {
                s.touchdowns++;
                const real args[5] = {s.vt, s.touchdown_beta, s.touchdown_sink, s.touchdown_pitch, s.touchdown_roll};
                for (int j = 0; j < 5; j++)
                    s.touchdown_args[j] = args[j];
            }
        }
        // Leaving the ground counts a takeoff and sets a grace of 200 game time before a touchdown
        // counts.
        if (s.previous_contact && !s.ground_contact) {
            s.takeoffs++;
            s.landed = 0;
            s.takeoff_time = env.game_time + 200;
        }
        s.previous_contact = s.ground_contact;
    }
}

void model0_step(state &s, const environment &env, real frame_dt)
{
    const real h = sub_step(frame_dt);
    // Model 0 keeps no touchdown or takeoff counts.
    for (int i = 0; i < 10; i++)
        model0_substep(s, env, h);
}

} // namespace flight_reference
