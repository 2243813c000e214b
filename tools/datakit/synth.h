// Sound synthesis for the sample data: signals as doubles in -1..1 at a
// given rate, made from oscillators, noise from fixed seeds, filters and
// envelopes, and turned into 8-bit unsigned PCM. Every signal is the same
// on every run.
#pragma once
#include "tools/datakit/datakit.h"

#include <cstdint>
#include <vector>

using synth_signal = std::vector<double>;

// White noise from its own seed.
struct synth_noise {
    uint32_t seed;
    double next();
};

// A signal of the given length in seconds.
synth_signal synth_silence(uint32_t rate, double seconds);
// One-pole filters, in place.
void synth_lowpass(synth_signal &s, double hz, uint32_t rate);
void synth_highpass(synth_signal &s, double hz, uint32_t rate);
// Adds b into a from sample offset at, scaled.
void synth_mix(synth_signal &a, const synth_signal &b, double gain, size_t at = 0);
// A tone whose frequency moves from f0 to f1 (exponentially) over its
// length; shape 0 sine, 1 square-ish (odd harmonics), 2 saw-ish.
synth_signal synth_sweep(uint32_t rate, double seconds, double f0, double f1, int shape);
// Filtered noise of the given colour (low-pass corner in Hz).
synth_signal synth_noise_band(uint32_t rate, double seconds, double low_hz, double high_hz, uint32_t seed);
// Multiplies by an attack-then-exponential-decay envelope.
void synth_envelope(synth_signal &s, uint32_t rate, double attack, double decay);
// Multiplies by 1 + depth x sine(rate_hz): a tremolo.
void synth_tremolo(synth_signal &s, uint32_t rate, double hz, double depth);
// Fades the first and last seconds in and out (no click at the ends).
void synth_fade_ends(synth_signal &s, uint32_t rate, double seconds);
// The first n samples of s (which must hold n + fade), its end cross-faded
// into its start, so that it repeats without a click.
synth_signal synth_loop(const synth_signal &s, size_t n, size_t fade);
// Scales to the given peak and converts to 8-bit unsigned PCM.
datakit_bytes synth_to_u8(const synth_signal &s, double peak);
