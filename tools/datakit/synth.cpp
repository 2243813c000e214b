// Sound synthesis for the sample data.
#include "tools/datakit/synth.h"

#include <algorithm>
#include <cmath>

// A linear congruential step advances the seed, so equal seeds replay equal sequences; the top 24
// bits divided by 2^23 give 0 to just under 2, shifted down by 1.
double synth_noise::next()
{
    seed = seed * 1664525u + 1013904223u;
    return (double)(seed >> 8) / 8388608.0 - 1.0;
}

synth_signal synth_silence(uint32_t rate, double seconds) { return synth_signal((size_t)(seconds * rate), 0.0); }

void synth_lowpass(synth_signal &s, double hz, uint32_t rate)
{
    // The coefficient is the share of the gap to the input closed per sample: about 0.25 at 1000
    // Hz and 22000 Hz. The state restarts at 0 on every call.
    double a = 1.0 - std::exp(-2.0 * M_PI * hz / rate);
    double y = 0;
    for (double &x : s) {
        y += a * (x - y);
        x = y;
    }
}

void synth_highpass(synth_signal &s, double hz, uint32_t rate)
{
    // A constant input adds nothing after its first sample, so the output then shrinks by the
    // factor a each sample and a steady offset dies away.
    double a = 1.0 / (1.0 + 2.0 * M_PI * hz / rate);
    double y = 0, prev = 0;
    for (double &x : s) {
        y = a * (y + x - prev);
        prev = x;
        x = y;
    }
}

void synth_mix(synth_signal &a, const synth_signal &b, double gain, size_t at)
{
    // Samples of b that would land past the end of a are dropped; a is never lengthened.
    for (size_t i = 0; i < b.size() && at + i < a.size(); i++)
        a[at + i] += gain * b[i];
}

synth_signal synth_sweep(uint32_t rate, double seconds, double f0, double f1, int shape)
{
    synth_signal s = synth_silence(rate, seconds);
    double phase = 0;
    for (size_t i = 0; i < s.size(); i++) {
        double t = s.size() > 1 ? (double)i / (double)(s.size() - 1) : 0;
        // t runs from 0 at the first sample to 1 at the last; the phase accumulates and wraps to
        // 0..1, so the wave stays continuous while the frequency moves.
        double f = f0 * std::pow(f1 / f0, t);
        phase += f / rate;
        phase -= std::floor(phase);
        double w = 2.0 * M_PI * phase;
        if (shape == 0)
            s[i] = std::sin(w);
        else if (shape == 1)
            s[i] = std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5 + std::sin(7 * w) / 7;
        else
            s[i] = std::sin(w) + std::sin(2 * w) / 2 + std::sin(3 * w) / 3 + std::sin(4 * w) / 4;
    }
    return s;
}

synth_signal synth_noise_band(uint32_t rate, double seconds, double low_hz, double high_hz, uint32_t seed)
{
    synth_signal s = synth_silence(rate, seconds);
    synth_noise n{seed};
    for (double &x : s)
        x = n.next();
    // Two low-pass passes give a steeper roll-off; the high-pass runs only for a positive low_hz.
    synth_lowpass(s, high_hz, rate);
    synth_lowpass(s, high_hz, rate);
    if (low_hz > 0)
        synth_highpass(s, low_hz, rate);
    return s;
}

void synth_envelope(synth_signal &s, uint32_t rate, double attack, double decay)
{
    for (size_t i = 0; i < s.size(); i++) {
        double t = (double)i / rate;
        // With attack 0 the ramp never applies and the envelope starts at 1.
        double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        s[i] *= e;
    }
}

void synth_tremolo(synth_signal &s, uint32_t rate, double hz, double depth)
{
    for (size_t i = 0; i < s.size(); i++)
        s[i] *= 1.0 + depth * std::sin(2.0 * M_PI * hz * (double)i / rate);
}

void synth_fade_ends(synth_signal &s, uint32_t rate, double seconds)
{
    // n is capped at half the length so the two ramps never overlap.
    size_t n = std::min(s.size() / 2, (size_t)(seconds * rate));
    for (size_t i = 0; i < n; i++) {
        double g = (double)i / (double)n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

synth_signal synth_loop(const synth_signal &s, size_t n, size_t fade)
{
    synth_signal out(s.begin(), s.begin() + (long)n);
    for (size_t i = 0; i < fade; i++) {
        double g = (double)i / (double)fade;
        // At i = 0 the output takes s[n], the sample after the cut, so wrapping from n - 1 back to
        // 0 continues the tail.
        out[i] = s[i] * g + s[n + i] * (1.0 - g);
    }
    return out;
}

datakit_bytes synth_to_u8(const synth_signal &s, double peak)
{
    double top = 0;
    for (double x : s)
        top = std::max(top, std::fabs(x));
    // A silent signal gets scale 0 and every byte 128; with peak 0.8 the loudest positive sample
    // gives 229.6, rounded to 230.
    double scale = top > 0 ? peak / top : 0;
    datakit_bytes out(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        long v = std::lround(128.0 + 127.0 * std::clamp(s[i] * scale, -1.0, 1.0));
        out[i] = (uint8_t)std::clamp(v, 0L, 255L);
    }
    return out;
}
