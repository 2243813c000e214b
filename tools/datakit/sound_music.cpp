// The music of the sample data: the front-end theme "sound\\theme.raw" (longer
// than the player's 1 MB ring, so that the ring wraps), the three war-zone
// tunes and the five debriefing jingles. Raw stereo 8-bit unsigned PCM at
// 22000 Hz, left sample first. Each tune has its own scale, tempo, melody
// and instrument, so that they are told apart by ear.
#include <cmath>
#include <functional>

#include "tools/datakit/datakit.h"
#include "tools/datakit/synth.h"

namespace {

const uint32_t RATE = 22000;
// The music's peak: at one volume the menus' music and the flight's sounds
// sit together (the engine loop in the cockpit plays at about -11 dB).
const double PEAK = 0.4;

// An instrument: the sound of one note of the given frequency and length.
using instrument = std::function<synth_signal(double hz, double seconds)>;

struct voice_line {
    const char *notes;   // scale steps: '0'-'9' then 'a'-'e' (10-14) from the root; '.' a rest, '-' holds
    int32_t root;        // MIDI note of step 0
    double pan;          // -1 left .. 1 right
    double gain;
    instrument play;
};

struct tune {
    const char *name;
    double seconds;      // the tune is cut (and faded) here
    double beat;         // seconds a step
    const int32_t *scale;
    std::vector<voice_line> lines;
    bool drums;
};

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

synth_signal brass(double hz, double s)
{
    synth_signal x = synth_sweep(RATE, s, hz, hz, 2);
    synth_lowpass(x, hz * 4, RATE);
    synth_envelope(x, RATE, 0.04, s * 0.9);
    return x;
}

synth_signal pluck(double hz, double s)
{
    synth_signal x = synth_sweep(RATE, s, hz, hz, 2);
    synth_mix(x, synth_sweep(RATE, s, hz * 2.01, hz * 2.01, 0), 0.3);
    synth_envelope(x, RATE, 0.003, 0.25);
    return x;
}

synth_signal bell(double hz, double s)
{
    synth_signal x = synth_sweep(RATE, s, hz, hz, 0);
    synth_mix(x, synth_sweep(RATE, s, hz * 2.76, hz * 2.76, 0), 0.4);
    synth_mix(x, synth_sweep(RATE, s, hz * 4.07, hz * 4.07, 0), 0.2);
    synth_envelope(x, RATE, 0.002, 0.5);
    return x;
}

synth_signal mandolin(double hz, double s)
{
    synth_signal x = pluck(hz, s);
    synth_tremolo(x, RATE, 14, 0.8);
    return x;
}

synth_signal organ(double hz, double s)
{
    synth_signal x = synth_sweep(RATE, s, hz, hz, 0);
    synth_mix(x, synth_sweep(RATE, s, hz * 2, hz * 2, 0), 0.5);
    synth_mix(x, synth_sweep(RATE, s, hz * 3, hz * 3, 0), 0.25);
    synth_fade_ends(x, RATE, 0.05);
    return x;
}

synth_signal trombone(double hz, double s)
{
    synth_signal x = synth_sweep(RATE, s, hz, hz * 0.94, 2);
    synth_lowpass(x, hz * 3, RATE);
    synth_tremolo(x, RATE, 5, 0.3);
    synth_fade_ends(x, RATE, 0.05);
    return x;
}

synth_signal bass(double hz, double s)
{
    synth_signal x = synth_sweep(RATE, s, hz, hz, 1);
    synth_lowpass(x, 400, RATE);
    synth_envelope(x, RATE, 0.01, s * 0.7);
    return x;
}

const int32_t MAJOR[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
const int32_t PHRYGIAN_DOMINANT[] = {0, 1, 4, 5, 7, 8, 10, 12, 13, 16, 17, 19, 20, 22, 24};
const int32_t PENTATONIC[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28, 31, 33};
const int32_t HARMONIC_MINOR[] = {0, 2, 3, 5, 7, 8, 11, 12, 14, 15, 17, 19, 20, 23, 24};
const int32_t MINOR[] = {0, 2, 3, 5, 7, 8, 10, 12, 14, 15, 17, 19, 20, 22, 24};

int32_t step_of(char c) { return c >= 'a' ? 10 + (c - 'a') : c - '0'; }

// Renders a line into the stereo pair, repeating its notes to fill the tune.
void render_line(const tune &t, const voice_line &line, synth_signal &left, synth_signal &right)
{
    std::string notes = line.notes;
    size_t steps = (size_t)(t.seconds / t.beat);
    for (size_t i = 0; i < steps; i++) {
        char c = notes[i % notes.size()];
        if (c == '.' || c == '-')
            continue;
        size_t held = 1;
        while (held < 8 && notes[(i + held) % notes.size()] == '-')
            held++;
        double hz = midi_hz(line.root + t.scale[step_of(c)]);
        synth_signal n = line.play(hz, t.beat * (double)held);
        size_t at = (size_t)((double)i * t.beat * RATE);
        synth_mix(left, n, line.gain * (1.0 - line.pan) * 0.5, at);
        synth_mix(right, n, line.gain * (1.0 + line.pan) * 0.5, at);
    }
}

// A kick on every other step and a snare between, from fixed seeds.
void render_drums(const tune &t, synth_signal &left, synth_signal &right)
{
    size_t steps = (size_t)(t.seconds / t.beat);
    for (size_t i = 0; i < steps; i += 2) {
        size_t at = (size_t)((double)i * t.beat * RATE);
        synth_signal kick = synth_sweep(RATE, 0.2, 120, 45, 0);
        synth_envelope(kick, RATE, 0.002, 0.08);
        synth_mix(left, kick, 0.5, at);
        synth_mix(right, kick, 0.5, at);
        if (i % 4 == 2) {
            synth_signal snare = synth_noise_band(RATE, 0.15, 800, 6000, 4242u + (uint32_t)i);
            synth_envelope(snare, RATE, 0.001, 0.05);
            synth_mix(left, snare, 0.2, at);
            synth_mix(right, snare, 0.3, at);
        }
    }
}

datakit_bytes render(const tune &t)
{
    synth_signal left = synth_silence(RATE, t.seconds), right = synth_silence(RATE, t.seconds);
    for (const voice_line &line : t.lines)
        render_line(t, line, left, right);
    if (t.drums)
        render_drums(t, left, right);
    synth_fade_ends(left, RATE, 0.3);
    synth_fade_ends(right, RATE, 0.3);
    // One scale for both sides keeps the balance.
    synth_signal both(left.size() * 2);
    for (size_t i = 0; i < left.size(); i++) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    return synth_to_u8(both, PEAK);
}

std::vector<tune> tunes()
{
    return {
        {"sound\\theme.raw", 30.0, 0.25, MAJOR,
         {{"0-4-7-4-5-4-2---0-4-7-9-7-5-4---", 60, -0.3, 0.5, brass},
          {"0.......5.......3.......4.......", 36, 0.0, 0.6, bass}}, true},
        {"sound\\syria.raw", 12.0, 0.2, PHRYGIAN_DOMINANT,
         {{"4321210.4321210.45676543212-0---", 62, -0.2, 0.5, pluck},
          {"0...0...0...1...", 38, 0.2, 0.5, bass}}, true},
        {"sound\\china.raw", 12.0, 0.3, PENTATONIC,
         {{"57532-3-5-7-9---75322-0-", 67, 0.2, 0.5, bell},
          {"0.....3.....", 43, -0.1, 0.4, bass}}, false},
        {"sound\\greek.raw", 12.0, 0.15, HARMONIC_MINOR,
         {{"0124543210124565676543210-", 64, -0.3, 0.5, mandolin},
          {"0.0..0.4.4..4.", 40, 0.3, 0.5, bass}}, true},
        {"sound\\death.raw", 7.0, 0.5, MINOR,
         {{"7-5-4-2-1-0---", 60, 0.0, 0.5, organ}, {"0-------", 36, 0.0, 0.4, organ}}, false},
        {"sound\\fail.raw", 4.0, 0.45, MINOR, {{"4-3-2-0-----", 55, 0.0, 0.6, trombone}}, false},
        {"sound\\success.raw", 4.0, 0.2, MAJOR,
         {{"0247-----.......", 60, -0.2, 0.6, brass}, {"0---4---", 36, 0.1, 0.5, bass}}, false},
        {"sound\\outstand.raw", 6.0, 0.18, MAJOR,
         {{"0247.7.9-7-b-----", 60, -0.2, 0.6, brass}, {"0.4.7.4.", 48, 0.3, 0.4, brass},
          {"0---3---4---", 36, 0.0, 0.5, bass}}, true},
        {"sound\\medal.raw", 6.0, 0.3, MAJOR,
         {{"7-9-b-e---------", 72, 0.3, 0.5, bell}, {"0---4---7-------", 48, -0.3, 0.5, brass}}, false},
    };
}

} // namespace

DATAKIT_WRITER(sound_music)
{
    for (const tune &t : tunes())
        datakit_write_file(cd_root, t.name, render(t));
}
