// The synthesised sound effects. Each row has its own recipe; the noise of
// each recipe comes from a seed of its own, so the bytes never change.
#include "tools/datakit/sound_effects.h"

#include <cmath>
#include <functional>

#include "tools/datakit/synth.h"

namespace {

const double LOOP_FADE_SECONDS = 0.08; // the cross-fade that joins a loop's end to its start
// Every effect's peak is scaled by this, so that the loudest that sound at
// once (the engine and the reheat at full volume, the gun and an explosion)
// stay below full scale when the mixer adds them.
const double EFFECT_HEADROOM = 0.28;
const double EDGE_FADE_SECONDS = 0.004;

using recipe = std::function<synth_signal(uint32_t rate, double seconds)>;

struct effect {
    double seconds; // length (a loop's period)
    double peak;    // loudness after scaling, before the headroom
    recipe make;
};

uint32_t seed_of(int32_t row, uint32_t n) { return 0x9e3779b9u * (uint32_t)(row + 1) + 7919u * n; }

// Noise from low_hz to noise_hz dying away with a falling thump under it:
// shots, hits and explosions alike.
struct impact_shape {
    double low_hz, attack, thump_attack, thump_fall, thump_decay, thump_gain;
};

synth_signal impact(uint32_t rate, double seconds, double noise_hz, double thump_hz, double decay, uint32_t seed,
                    const impact_shape &shape)
{
    synth_signal s = synth_noise_band(rate, seconds, shape.low_hz, noise_hz, seed);
    synth_envelope(s, rate, shape.attack, decay);
    synth_signal t = synth_sweep(rate, seconds, thump_hz, thump_hz * shape.thump_fall, 0);
    synth_envelope(t, rate, shape.thump_attack, decay * shape.thump_decay);
    synth_mix(s, t, shape.thump_gain);
    return s;
}

// A sharp noise burst with a low thump under it: shots, hits, pops.
synth_signal shot(uint32_t rate, double seconds, double noise_hz, double thump_hz, double decay, uint32_t seed)
{
    return impact(rate, seconds, noise_hz, thump_hz, decay, seed, {60, 0.001, 0.001, 0.5, 1.5, 0.8});
}

// A metallic ring: a few inharmonic partials dying away.
synth_signal ring(uint32_t rate, double seconds, double hz, double decay)
{
    synth_signal s = synth_sweep(rate, seconds, hz, hz, 0);
    synth_mix(s, synth_sweep(rate, seconds, hz * 2.76, hz * 2.76, 0), 0.5);
    synth_mix(s, synth_sweep(rate, seconds, hz * 5.4, hz * 5.4, 0), 0.25);
    synth_envelope(s, rate, 0.001, decay);
    return s;
}

// An explosion: a falling thump and rumbling noise.
synth_signal boom(uint32_t rate, double seconds, double noise_hz, double thump_hz, double decay, uint32_t seed)
{
    return impact(rate, seconds, noise_hz, thump_hz, decay, seed, {20, 0.004, 0.003, 0.35, 0.6, 1.2});
}

// A launch: a roar that swells and fades, with a motor buzz.
synth_signal whoosh(uint32_t rate, double seconds, double low_hz, double high_hz, double buzz_hz, uint32_t seed)
{
    synth_signal s = synth_noise_band(rate, seconds, low_hz, high_hz, seed);
    synth_mix(s, synth_sweep(rate, seconds, buzz_hz, buzz_hz * 0.6, 2), 0.25);
    synth_envelope(s, rate, seconds * 0.08, seconds * 0.35);
    return s;
}

// Repeats a sound every period from offset first, n times.
synth_signal repeated(uint32_t rate, double seconds, double first, double period, int n,
                      const std::function<synth_signal(int)> &one)
{
    synth_signal s = synth_silence(rate, seconds);
    for (int i = 0; i < n; i++)
        synth_mix(s, one(i), 1.0, (size_t)((first + period * i) * rate));
    return s;
}

// Tone pips: on for on seconds every period, at the frequency (or the
// frequency pips(i) gives).
synth_signal pips(uint32_t rate, double seconds, double on, double period, const std::function<double(int)> &hz, int shape)
{
    int n = (int)(seconds / period + 0.5);
    return repeated(rate, seconds, 0, period, n, [&](int i) {
        synth_signal p = synth_sweep(rate, on, hz(i), hz(i), shape);
        synth_fade_ends(p, rate, 0.005);
        return p;
    });
}

synth_signal sum(synth_signal a, const synth_signal &b, double gain)
{
    synth_mix(a, b, gain);
    return a;
}

const effect &effect_of(int32_t row)
{
    static const effect effects[SOUND_EFFECT_ROWS] = {
        // 0 own engine loop: turbine whine over a rumble (the cockpit plays
        // it at about -11 dB, under the music's level).
        {1.0, 1.4, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 25, 380, seed_of(0, 0));
             synth_mix(s, synth_sweep(r, t, 900, 900, 1), 0.12);
             synth_mix(s, synth_noise_band(r, t, 1500, 4200, seed_of(0, 1)), 0.25);
             return s;
         }},
        // 1 engine start: the whine spools up.
        {3.0, 0.8, [](uint32_t r, double t) {
             synth_signal s = synth_sweep(r, t, 140, 1100, 1);
             synth_mix(s, synth_noise_band(r, t, 25, 380, seed_of(1, 0)), 2.0);
             for (size_t i = 0; i < s.size(); i++)
                 s[i] *= (double)i / (double)s.size();
             return s;
         }},
        // 2 engine wind-down.
        {3.0, 0.8, [](uint32_t r, double t) {
             synth_signal s = sum(synth_sweep(r, t, 1100, 110, 1), synth_noise_band(r, t, 25, 380, seed_of(2, 0)), 2.0);
             synth_envelope(s, r, 0.02, 1.1);
             return s;
         }},
        // 3 afterburner loop: a broad roar with crackle.
        {1.0, 1.4, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 40, 1600, seed_of(3, 0));
             synth_noise pops{seed_of(3, 1)};
             for (double &x : s)
                 if (pops.next() > 0.995)
                     x += 0.6 * pops.next();
             return s;
         }},
        // 4 tyre squeak.
        {0.3, 0.7, [](uint32_t r, double t) {
             synth_signal s = synth_sweep(r, t, 1900, 1500, 0);
             synth_tremolo(s, r, 40, 0.5);
             synth_mix(s, synth_noise_band(r, t, 2000, 4500, seed_of(4, 0)), 0.3);
             synth_envelope(s, r, 0.01, 0.1);
             return s;
         }},
        // 5 crash: impact, rumble and clanking metal.
        {2.2, 0.95, [](uint32_t r, double t) {
             synth_signal s = boom(r, t, 2500, 80, 0.6, seed_of(5, 0));
             synth_mix(s, ring(r, 0.6, 700, 0.2), 0.5, (size_t)(0.3 * r));
             synth_mix(s, ring(r, 0.6, 1100, 0.15), 0.4, (size_t)(0.7 * r));
             synth_mix(s, ring(r, 0.6, 1600, 0.12), 0.3, (size_t)(1.1 * r));
             return s;
         }},
        // 6, 7 hits.
        {0.5, 0.9, [](uint32_t r, double t) { return sum(shot(r, t, 6000, 200, 0.08, seed_of(6, 0)), ring(r, t, 600, 0.15), 0.4); }},
        {0.25, 0.8, [](uint32_t r, double t) { return sum(shot(r, t, 8000, 300, 0.04, seed_of(7, 0)), ring(r, t, 1200, 0.06), 0.4); }},
        // 8-11 explosions, big to small.
        {2.6, 0.95, [](uint32_t r, double t) { return boom(r, t, 2000, 70, 0.8, seed_of(8, 0)); }},
        {2.0, 0.95, [](uint32_t r, double t) { return boom(r, t, 2500, 80, 0.6, seed_of(9, 0)); }},
        {1.4, 0.9, [](uint32_t r, double t) { return boom(r, t, 3000, 90, 0.4, seed_of(10, 0)); }},
        {0.8, 0.85, [](uint32_t r, double t) { return boom(r, t, 4000, 110, 0.2, seed_of(11, 0)); }},
        // 12 gun loop: a cannon's fast rattle, 100 rounds a second.
        {0.5, 0.85, [](uint32_t r, double t) {
             return repeated(r, t, 0, 0.01, (int)(t / 0.01), [r](int i) { return shot(r, 0.012, 7000, 180, 0.003, seed_of(12, (uint32_t)i)); });
         }},
        // 13-14 air-to-air missile launches.
        {1.6, 0.85, [](uint32_t r, double t) { return whoosh(r, t, 200, 3000, 300, seed_of(13, 0)); }},
        {1.8, 0.85, [](uint32_t r, double t) { return whoosh(r, t, 400, 5000, 260, seed_of(14, 0)); }},
        // 15 bomb rack release: clunk.
        {0.4, 0.8, [](uint32_t r, double t) { return sum(shot(r, t, 2000, 120, 0.06, seed_of(15, 0)), ring(r, t, 900, 0.05), 0.5); }},
        // 16 fuel-air explosive: a double boom.
        {2.5, 0.95, [](uint32_t r, double t) {
             synth_signal s = boom(r, t, 900, 60, 0.7, seed_of(16, 0));
             synth_mix(s, boom(r, t - 0.35, 1400, 70, 0.6, seed_of(16, 1)), 0.8, (size_t)(0.35 * r));
             return s;
         }},
        // 17, 18 mine layers.
        {1.2, 0.85, [](uint32_t r, double t) { return repeated(r, t, 0, 0.25, 4, [r](int i) { return shot(r, 0.2, 1500, 90, 0.05, seed_of(17, (uint32_t)i)); }); }},
        {1.4, 0.85, [](uint32_t r, double t) { return repeated(r, t, 0, 0.18, 6, [r](int i) { return shot(r, 0.15, 2500, 140, 0.03, seed_of(18, (uint32_t)i)); }); }},
        // 19 small arms: uneven pops.
        {1.0, 0.8, [](uint32_t r, double t) {
             synth_noise jitter{seed_of(19, 99)};
             synth_signal s = synth_silence(r, t);
             for (int i = 0; i < 12; i++)
                 synth_mix(s, shot(r, 0.06, 5000, 400, 0.01, seed_of(19, (uint32_t)i)), 1.0,
                           (size_t)((0.07 * i + 0.02 * (jitter.next() + 1)) * r));
             return s;
         }},
        // 20 anti-aircraft fire: flak bursts.
        {1.5, 0.9, [](uint32_t r, double t) { return repeated(r, t, 0, 0.45, 3, [r](int i) { return boom(r, 0.5, 3000, 120, 0.12, seed_of(20, (uint32_t)i)); }); }},
        // 21 surface-to-air missile launch.
        {2.0, 0.9, [](uint32_t r, double t) { return whoosh(r, t, 100, 2500, 180, seed_of(21, 0)); }},
        // 22 fuel jettison: a gurgling rush.
        {1.5, 0.7, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 300, 2000, seed_of(22, 0));
             synth_tremolo(s, r, 18, 0.6);
             synth_envelope(s, r, 0.05, 0.5);
             return s;
         }},
        // 23 chaff: a pop and a rustle.
        {0.6, 0.75, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 1500, 5000, seed_of(23, 0));
             synth_envelope(s, r, 0.01, 0.2);
             return sum(s, shot(r, t, 3000, 200, 0.01, seed_of(23, 1)), 1.0);
         }},
        // 24 flare: a pop and a fizzing hiss.
        {1.0, 0.75, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 1200, 5000, seed_of(24, 0));
             synth_tremolo(s, r, 31, 0.3);
             synth_envelope(s, r, 0.02, 0.45);
             return sum(s, shot(r, t, 3000, 250, 0.01, seed_of(24, 1)), 1.0);
         }},
        // 25-29 five threat tones, each its own pattern.
        {0.6, 0.7, [](uint32_t r, double t) { return pips(r, t, 0.1, 0.2, [](int) { return 1000.0; }, 0); }},
        {0.6, 0.7, [](uint32_t r, double t) { return pips(r, t, 0.05, 0.05, [](int i) { return i % 2 ? 1100.0 : 700.0; }, 1); }},
        {0.6, 0.7, [](uint32_t r, double t) { return pips(r, t, 0.04, 0.1, [](int) { return 1800.0; }, 0); }},
        {0.6, 0.7, [](uint32_t r, double t) {
             synth_signal s = synth_silence(r, t);
             for (int i = 0; i < 2; i++) {
                 synth_signal d = synth_sweep(r, 0.28, 1600, 500, 0);
                 synth_fade_ends(d, r, 0.005);
                 synth_mix(s, d, 1.0, (size_t)(0.3 * i * r));
             }
             return s;
         }},
        {0.6, 0.7, [](uint32_t r, double t) { return pips(r, t, 0.22, 0.3, [](int) { return 350.0; }, 1); }},
        // 30 missile growl (loop): a buzzing tone that throbs.
        {0.5, 0.7, [](uint32_t r, double t) {
             synth_signal s = synth_sweep(r, t, 440, 440, 1);
             synth_tremolo(s, r, 30, 0.6);
             synth_mix(s, synth_noise_band(r, t, 200, 2000, seed_of(30, 0)), 0.2);
             return s;
         }},
        // 31 stall horn (loop).
        {0.5, 0.7, [](uint32_t r, double t) { return sum(synth_sweep(r, t, 520, 520, 1), synth_sweep(r, t, 780, 780, 1), 0.7); }},
        // 32 cockpit click.
        {0.05, 0.6, [](uint32_t r, double t) {
             synth_signal s = sum(synth_sweep(r, t, 2500, 2500, 0), synth_noise_band(r, t, 500, 5000, seed_of(32, 0)), 0.5);
             synth_envelope(s, r, 0.0005, 0.006);
             return s;
         }},
        // 33 helicopter (loop): rotor thumps over a turbine.
        {1.0, 0.8, [](uint32_t r, double t) {
             synth_signal s = repeated(r, t + LOOP_FADE_SECONDS, 0, 1.0 / 16, 18, [r](int i) {
                 synth_signal b = synth_noise_band(r, 0.06, 40, 400, seed_of(33, (uint32_t)i));
                 synth_envelope(b, r, 0.002, 0.02);
                 return b;
             });
             synth_mix(s, synth_sweep(r, (double)s.size() / r, 2200, 2200, 0), 0.05);
             return s;
         }},
        // 34 train (loop): rumble, chuffs and the rail joints.
        {2.0, 0.8, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 20, 300, seed_of(34, 0));
             synth_mix(s, repeated(r, t, 0, 0.25, 9, [r](int i) {
                 synth_signal c = synth_noise_band(r, 0.15, 300, 3000, seed_of(34, 10 + (uint32_t)i));
                 synth_envelope(c, r, 0.01, 0.05);
                 return c;
             }), 0.6);
             for (double at : {0.0, 0.12, 1.0, 1.12})
                 synth_mix(s, ring(r, 0.1, 1300, 0.02), 0.5, (size_t)(at * r));
             return s;
         }},
        // 35 tank (loop): diesel and clanking tracks.
        {1.0, 0.8, [](uint32_t r, double t) {
             synth_signal s = sum(synth_sweep(r, t, 25, 25, 2), synth_noise_band(r, t, 30, 500, seed_of(35, 0)), 1.0);
             synth_mix(s, repeated(r, t, 0, 0.125, 9, [r](int) { return ring(r, 0.05, 1500, 0.01); }), 0.4);
             return s;
         }},
        // 36 truck (loop).
        {1.0, 0.8, [](uint32_t r, double t) {
             synth_signal s = sum(synth_sweep(r, t, 35, 35, 2), synth_noise_band(r, t, 50, 600, seed_of(36, 0)), 0.8);
             synth_tremolo(s, r, 4, 0.2);
             return s;
         }},
        // 37 falling bomb (loop): a whistling wind.
        {1.0, 0.7, [](uint32_t r, double t) { return sum(synth_noise_band(r, t, 600, 1000, seed_of(37, 0)), synth_sweep(r, t, 850, 850, 0), 0.3); }},
        // 38 powered weapon (loop): a rocket motor's roar.
        {1.0, 0.8, [](uint32_t r, double t) { return sum(synth_noise_band(r, t, 60, 2500, seed_of(38, 0)), synth_sweep(r, t, 120, 120, 2), 0.2); }},
        // 39 unpowered weapon (loop): rushing air.
        {1.0, 0.7, [](uint32_t r, double t) {
             synth_signal s = synth_noise_band(r, t, 200, 1500, seed_of(39, 0));
             synth_tremolo(s, r, 2, 0.3);
             return s;
         }},
        // 40-44 ground weapons.
        {1.2, 0.85, [](uint32_t r, double t) { return repeated(r, t, 0, 0.105, 11, [r](int i) { return shot(r, 0.08, 4000, 160, 0.02, seed_of(40, (uint32_t)i)); }); }},
        {1.0, 0.85, [](uint32_t r, double t) { return repeated(r, t, 0, 0.1, 9, [r](int i) { return shot(r, 0.07, 5000, 220, 0.012, seed_of(41, (uint32_t)i)); }); }},
        {1.5, 0.85, [](uint32_t r, double t) {
             synth_signal s = shot(r, 0.4, 1200, 150, 0.06, seed_of(42, 0));
             s.resize((size_t)(t * r), 0.0);
             synth_mix(s, boom(r, 0.5, 2500, 90, 0.15, seed_of(42, 1)), 0.5, (size_t)(1.0 * r));
             return s;
         }},
        {2.0, 0.95, [](uint32_t r, double t) {
             synth_signal s = boom(r, t, 1800, 60, 0.35, seed_of(43, 0));
             synth_mix(s, boom(r, t - 0.4, 1200, 50, 0.4, seed_of(43, 1)), 0.35, (size_t)(0.4 * r));
             return s;
         }},
        {1.8, 0.85, [](uint32_t r, double t) { return whoosh(r, t, 300, 7000, 200, seed_of(44, 0)); }},
        // 45 gear wheels: hydraulic whine, then the lock.
        {2.0, 0.75, [](uint32_t r, double t) {
             synth_signal s = sum(synth_sweep(r, t, 400, 600, 1), synth_noise_band(r, t, 100, 1200, seed_of(45, 0)), 1.5);
             synth_fade_ends(s, r, 0.2);
             synth_mix(s, shot(r, 0.3, 1500, 100, 0.05, seed_of(45, 1)), 2.0, (size_t)(1.7 * r));
             return s;
         }},
        // 46 gear doors: two clunks.
        {0.6, 0.8, [](uint32_t r, double t) { return repeated(r, t, 0, 0.3, 2, [r](int i) { return sum(shot(r, 0.25, 1500, 110, 0.04, seed_of(46, (uint32_t)i)), ring(r, 0.25, 500, 0.04), 0.3); }); }},
        // 47 air brake: a whir and rising wind.
        {1.2, 0.7, [](uint32_t r, double t) {
             synth_signal s = synth_sweep(r, t, 300, 450, 1);
             synth_signal w = synth_noise_band(r, t, 200, 2500, seed_of(47, 0));
             for (size_t i = 0; i < w.size(); i++)
                 w[i] *= 2.0 * (double)i / (double)w.size();
             synth_mix(s, w, 1.0);
             synth_fade_ends(s, r, 0.1);
             return s;
         }},
        // 48 ejection: the bang, the seat's rocket, the wind.
        {2.5, 0.95, [](uint32_t r, double t) {
             synth_signal s = shot(r, 0.4, 5000, 100, 0.08, seed_of(48, 0));
             s.resize((size_t)(t * r), 0.0);
             synth_mix(s, whoosh(r, 1.2, 150, 3000, 250, seed_of(48, 1)), 0.8, (size_t)(0.05 * r));
             synth_signal w = synth_noise_band(r, 1.5, 200, 1500, seed_of(48, 2));
             synth_fade_ends(w, r, 0.4);
             synth_mix(s, w, 0.6, (size_t)(1.0 * r));
             return s;
         }},
    };
    return effects[row];
}

} // namespace

datakit_bytes sound_effect(int32_t row, uint32_t rate, bool loops)
{
    const effect &e = effect_of(row);
    size_t n = (size_t)(e.seconds * rate);
    if (!loops) {
        synth_signal s = e.make(rate, e.seconds);
        s.resize(n, 0.0);
        synth_fade_ends(s, rate, EDGE_FADE_SECONDS);
        return synth_to_u8(s, e.peak * EFFECT_HEADROOM);
    }
    size_t fade = (size_t)(LOOP_FADE_SECONDS * rate);
    synth_signal s = e.make(rate, e.seconds + LOOP_FADE_SECONDS);
    s.resize(n + fade, 0.0);
    return synth_to_u8(synth_loop(s, n, fade), e.peak * EFFECT_HEADROOM);
}
