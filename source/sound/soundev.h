// The named sound events of a flight: the view loops, the afterburner and
// the gun, the cockpit tones, clicks, speech, radio calls and explosions.
// Each event remembers the channel it started so that it can change or stop
// it later; a channel number is only good while its sample plays.
#pragma once
#include <cstdint>

// Samples of the events.
enum : int32_t {
    SAMPLE_OWN_ENGINE = 0,
    SAMPLE_AFTERBURNER = 3,
    SAMPLE_EXPLOSION_FIRST = 8,
    SAMPLE_GUN = 12,
    SAMPLE_THREAT_TONE_FIRST = 25,
    SAMPLE_THREAT_TONE_LAST = 29,
    SAMPLE_MISSILE_TONE = 30,
    SAMPLE_STALL = 31,
    SAMPLE_CLICK = 32,
    SAMPLE_HELICOPTER = 33,
    SAMPLE_TRAIN = 34,
    SAMPLE_TANK = 35,
    SAMPLE_TRUCK = 36,
    SAMPLE_FREE_FALL = 37,
    SAMPLE_POWERED_WEAPON = 38,
    SAMPLE_UNPOWERED_WEAPON = 39,
    SAMPLE_CLOCK_FIRST = 131,      // 131 + clock - 1: "one o'clock" .. "twelve o'clock"
    SAMPLE_THREAT_CALL = 143,      // the threat call word (flag set)
    SAMPLE_TRAFFIC_CALL = 144,     // the traffic call word (flag clear)
    SAMPLE_HIGH = 145,
    SAMPLE_LOW = 146,
    SAMPLE_MISSION_ACCOMPLISHED = 159,
    SAMPLE_CALL_SIGN_FIRST = 165
};

enum : int32_t { THREAT_TONE_COUNT = 5 };

extern int32_t loop_channel;
extern int32_t loop_sample;
extern int32_t afterburner_channel;
extern int32_t gun_playing;
extern int32_t stall_playing;
extern int32_t inrange_tone_playing;
extern int32_t missile_tone_playing;
extern int32_t missile_tone_frequency;
extern int32_t inrange_tone_channel;
extern int32_t missile_tone_channel;
extern int32_t threat_tone_channel;
extern int32_t threat_tone_delay;  // seconds, 0-10
extern int32_t threat_tone_volume; // percent of 20, 0-200
extern int32_t threat_tone_next[THREAT_TONE_COUNT];

// Flight start: the threat tones may sound at once again and the tone
// channels are forgotten. The flight set-up calls it.
void sound_events_flight_start();

// One-shot effects.
void sound_play_explosion(int32_t volume, int32_t pan);
int32_t sound_explosions_saturated();

// View loops, one at a time on loop_channel.
void sound_loop_own_engine();
void sound_loop_helicopter();
void sound_loop_train();
void sound_loop_tank();
void sound_loop_truck();
void sound_loop_free_fall();
void sound_loop_powered_weapon();
void sound_loop_unpowered_weapon();
void sound_loop_stop();
void sound_loop_sample_set(int32_t sample);
// The loop's volume (0-63), scaled by the master volume as a start is.
void sound_loop_volume(int32_t volume);
void sound_loop_pan(int32_t pan);
// Each frame from the camera placement: the loop's frequency (Hz) and the
// loudness that goes with it, scaled by the master volume.
void sound_engine_frequency(int32_t frequency);

void sound_afterburner_start();
void sound_afterburner_stop();
// The afterburner's volume (0-63), scaled by the master volume.
void sound_afterburner_volume(int32_t volume);

void sound_gun_loop_start();
void sound_gun_loop_ensure();
void sound_gun_loop_stop();

// Cockpit tones. The in-range tone and the missile warning tone play the
// same sample, each on its own channel.
void sound_stall_start();
void sound_stall_stop();
void sound_inrange_tone_start();
void sound_inrange_tone_stop();
void sound_missile_tone_start();
void sound_missile_tone_stop();
void sound_missile_tone_frequency(int32_t frequency);
void sound_play_threat_tone(int32_t sample);
void sound_play_cockpit_click();

// Speech and radio.
void sound_play_speech(int32_t sample);
void sound_play_radio(int32_t sample);
void speech_threat_clock_call(int32_t clock, int32_t higher, int32_t flag);
// The sample of the current pilot's spoken call sign (165-184), or -1 when
// the pilot has none in 1-20.
int32_t speech_callsign_sample();
