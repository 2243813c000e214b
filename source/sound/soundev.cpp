// The sound events of a flight, all started through sound_play.
#include "source/sound/soundev.h"

#include "library/3dvisual/view.h"
#include "library/maths/random.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/menus/logs/pilotlog.h"
#include "source/models/models.h"
#include "source/sound/sound.h"
#include "source/sound/speechq.h"
#include "source/weapons/damage.h"
#include "source/weapons/launch.h"

// loop_channel: the channel of the view loop last started by view_loop_start. The loop volume, pan
// and engine frequency calls all act on this number.
int32_t loop_channel = -1;
// loop_sample: the view-loop sample now selected, or -1 when there is none. The switch functions
// compare it with their own sample so that a call made every frame does not restart a loop that is
// already running.
int32_t loop_sample = -1;
// afterburner_channel: -1 until the afterburner first starts. Every afterburner call checks it
// with channel_holds before using it, because the channel may since have been given to another
// sample.
int32_t afterburner_channel = -1;
// gun_playing: set by sound_gun_loop_start and cleared by sound_gun_loop_stop. The gun keeps no
// channel number, so sound_gun_loop_ensure relies on this flag alone to avoid starting a second
// copy.
int32_t gun_playing;
// stall_playing: the same pattern as the gun flag, for the stall tone. It is cleared only by
// sound_stall_stop, not when the sample ends.
int32_t stall_playing;
// inrange_tone_playing: set by the start call and cleared only by sound_inrange_tone_stop, which
// keeps a second start from playing the tone twice.
int32_t inrange_tone_playing;
// missile_tone_playing: set by the start call and cleared only by sound_missile_tone_stop.
int32_t missile_tone_playing;
int32_t missile_tone_frequency = 22050;
int32_t inrange_tone_channel = -1;
int32_t missile_tone_channel = -1;
// threat_tone_channel: the channel of the threat tone played last. While that channel still
// reports SOUND_PLAYING, no other threat tone starts, whichever sample it is.
int32_t threat_tone_channel = -1;
// threat_tone_delay: the wait before the same threat-tone sample may sound again. It is multiplied
// by TICKS_PER_SECOND, so 2 gives 400 ticks.
int32_t threat_tone_delay = 2;
// threat_tone_volume: a percentage applied to VOLUME_THREAT_TONE. For example, 100 gives 20 and
// 200 gives 40.
int32_t threat_tone_volume = 100;
// threat_tone_next: one entry for each threat-tone sample, indexed by sample minus 25 (0-4). Each
// entry holds the game_time the clock must pass before that sample may play again.
int32_t threat_tone_next[THREAT_TONE_COUNT];

namespace {

// Volumes of the events (0-63).
enum : int32_t {
    VOLUME_VIEW_LOOP = 5,
    VOLUME_AFTERBURNER = 5,
    VOLUME_GUN = 60,
    VOLUME_STALL = 30,
    VOLUME_INRANGE_TONE = 40,
    VOLUME_MISSILE_TONE = 50,
    VOLUME_CLICK = 20,
    VOLUME_SPEECH = 35,
    VOLUME_RADIO = 35,
    VOLUME_THREAT_TONE = 20,
    // Unlike the other values here, this one is not a start volume: sound_engine_frequency uses it
    // as the engine loop's base loudness in the cockpit view.
    VOLUME_COCKPIT_ENGINE = 30
};

// The engine loop's frequency limits, and the frequency below which it
// grows quieter.
enum : int32_t { ENGINE_HZ_MIN = 100, ENGINE_HZ_MAX = 30000, ENGINE_HZ_FULL = 5000, VEHICLE_LOOP_HZ = 11025 };

// TICKS_PER_SECOND converts threat_tone_delay into game_time ticks. When more than
// EXPLOSIONS_SATURATED explosion channels are playing, the saturated test reports 1. CALL_SIGNS
// bounds the call-sign numbers that have a sample.
enum : int32_t { TICKS_PER_SECOND = 200, EXPLOSIONS_SATURATED = 8, CALL_SIGNS = 20 };

// Checked by the missile tone, the threat tones, speech, the radio and the clock calls before they
// play anything.
bool sound_available() { return dsound_ready && sound_effects_on; }
bool in_cockpit() { return view_mode == VIEW_COCKPIT; }

// A stored channel number goes stale once its channel is reused for another sample. This test
// therefore asks both that sound_channel_valid accepts the number and that the channel still holds
// the expected sample.
bool channel_holds(int32_t channel, int32_t sample)
{
    return sound_channel_valid(channel) && sound_channels[channel].sample == sample;
}

// Stops every channel whose sample is the given one.
void channels_stop_sample(int32_t sample)
{
    // Scans every channel instead of using a stored number. This is how the gun and the stall,
    // which store no channel, are stopped, and it also catches a sample that was started twice.
    for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++)
        if (sound_channels[channel].sample == sample)
            sound_stop(channel);
}

void channel_set_frequency(int32_t channel, int32_t frequency)
{
    // The frequency is written to the channel's buffer; a channel number that sound_channel_valid
    // rejects is ignored.
    if (sound_channel_valid(channel))
        sound_buffer_set_frequency(sound_channels[channel].buffer, (uint32_t)frequency);
}

bool is_view_loop(int32_t sample)
{
    // The view loops are the own engine (sample 0) plus the consecutive samples 33-39, from the
    // helicopter to the unpowered weapon. sound_loop_stop uses this test to find them.
    return sample == SAMPLE_OWN_ENGINE || (sample >= SAMPLE_HELICOPTER && sample <= SAMPLE_UNPOWERED_WEAPON);
}

void view_loop_start(int32_t sample)
{
    // Every view loop starts quietly and centred. Later calls through sound_loop_volume,
    // sound_loop_pan or sound_engine_frequency adjust it on loop_channel.
    loop_channel = sound_play(sample, SOUND_CLASS_VIEW_LOOP, VOLUME_VIEW_LOOP, SOUND_PAN_CENTRE);
    loop_sample = sample;
}

// A vehicle loop: unless it is the one selected, the view loops stop and it
// starts.
void view_loop_switch(int32_t sample)
{
    if (loop_sample == sample)
        return;
    // Stopping comes before starting because sound_loop_stop sets loop_sample back to -1;
    // view_loop_start then records the new sample.
    sound_loop_stop();
    view_loop_start(sample);
}

// A falling-weapon loop: the view loops stop; it starts only with the full
// sample set.
void view_loop_falling(int32_t sample)
{
    if (loop_sample == sample)
        return;
    sound_loop_stop();
    // With any other effects level, loop_sample is left at -1. Each later call therefore stops the
    // view loops again and still starts nothing.
    if (sound_effects_level == 0)
        view_loop_start(sample);
}

// A tone on its own channel: stopping or retuning one tone leaves the other
// tone of the same sample alone.
void tone_stop(int32_t &channel)
{
    // The channel is stopped only while it still holds the tone sample, so a channel already
    // reused by another sound is left playing. In either case the stored number is forgotten.
    if (channel_holds(channel, SAMPLE_MISSILE_TONE))
        sound_stop(channel);
    channel = -1;
}

// The engine loop's loudness at a frequency: full from 5000 Hz up, in
// proportion below.
int32_t engine_loudness(int32_t base, int32_t frequency)
{
    // Loudness falls in proportion below 5000 Hz; the product is computed in 64 bits. For example,
    // base 30 at 2500 Hz gives 30*2500/5000 = 15, and at 100 Hz gives 3000/5000 = 0 after integer
    // division.
    if (frequency >= ENGINE_HZ_FULL)
        return base;
    return (int32_t)((int64_t)base * frequency / ENGINE_HZ_FULL);
}

} // namespace

void sound_events_flight_start()
{
    // An entry of 0 means the tone is held back only while game_time is 0 or less. The channels
    // are set to -1 so that numbers left from the last flight are not reused.
    for (int32_t &next : threat_tone_next)
        next = 0;
    threat_tone_channel = -1;
    inrange_tone_channel = -1;
    missile_tone_channel = -1;
}

// ---- One-shot effects --------------------------------------------------------

void sound_play_explosion(int32_t volume, int32_t pan)
{
    // The draw is made whether or not a sample plays, so that the
    // simulation's random numbers never depend on sound.
    int32_t sample = SAMPLE_EXPLOSION_FIRST + random_rand() % 3;
    // random_rand() % 3 adds 0-2 to SAMPLE_EXPLOSION_FIRST, which gives samples 8-10 for a
    // non-negative draw.
    sound_play(sample, SOUND_CLASS_ONE_SHOT, volume, pan);
}

int32_t sound_explosions_saturated()
{
    // The count takes in only channels with the right sample, a buffer, and a status of
    // SOUND_PLAYING. The result is 1 from nine such channels up, otherwise 0.
    int32_t count = 0;
    for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++) {
        int32_t sample = sound_channels[channel].sample;
        // This range takes in the samples 8-10 that sound_play_explosion draws, and also samples
        // 7, 11 and 21.
        bool explosion = (sample >= 7 && sample <= 11) || sample == 21;
        if (explosion && sound_channels[channel].buffer != nullptr && sound_channel_status(channel) == SOUND_PLAYING)
            count++;
    }
    return count > EXPLOSIONS_SATURATED ? 1 : 0;
}

// ---- View loops ----------------------------------------------------------------

void sound_loop_own_engine() { view_loop_switch(SAMPLE_OWN_ENGINE); }
void sound_loop_helicopter() { view_loop_switch(SAMPLE_HELICOPTER); }
void sound_loop_train() { view_loop_switch(SAMPLE_TRAIN); }
void sound_loop_tank() { view_loop_switch(SAMPLE_TANK); }
void sound_loop_truck() { view_loop_switch(SAMPLE_TRUCK); }
void sound_loop_free_fall() { view_loop_falling(SAMPLE_FREE_FALL); }
void sound_loop_unpowered_weapon() { view_loop_falling(SAMPLE_UNPOWERED_WEAPON); }

void sound_loop_powered_weapon()
{
    // Unlike the falling loops, this one returns before stopping anything when the effects level
    // is not 0, so the current loop carries on.
    if (loop_sample == SAMPLE_POWERED_WEAPON || sound_effects_level != 0)
        return;
    sound_loop_stop();
    view_loop_start(SAMPLE_POWERED_WEAPON);
}

void sound_loop_stop()
{
    // Stops by sample rather than through loop_channel, so a view loop on any channel is caught.
    for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++)
        if (is_view_loop(sound_channels[channel].sample))
            sound_stop(channel);
    loop_sample = -1;
}

// Records a sample without playing it. A later switch call for the same sample then returns early
// and starts nothing.
void sound_loop_sample_set(int32_t sample) { loop_sample = sample; }
void sound_loop_volume(int32_t volume) { sound_set_volume(loop_channel, sound_master_scaled(volume)); }
void sound_loop_pan(int32_t pan) { sound_set_pan(loop_channel, pan); }

void sound_engine_frequency(int32_t frequency)
{
    // Any vehicle loop other than the own engine is held at 11025 Hz whatever frequency is passed
    // in, and its volume is left unchanged.
    if (loop_sample != SAMPLE_OWN_ENGINE) {
        channel_set_frequency(loop_channel, VEHICLE_LOOP_HZ);
        return;
    }
    int32_t base;
    if (view_mode == VIEW_COCKPIT) {
        base = VOLUME_COCKPIT_ENGINE;
    } else if (view_mode == VIEW_CHASE || view_mode == VIEW_OBJECT) {
        // In the object view the position comes from the watched object. In the chase view it
        // comes from the player's position, starting at its x field. With no position available
        // the base is 0 and the loop is silent.
        const int32_t *at = view_mode != VIEW_CHASE ? view_watched_object_position()
                            : player_position != nullptr ? &player_position->x : nullptr;
        base = at != nullptr ? sound_volume_at(at) : 0;
    } else {
        // In any other view the engine loop is left untouched.
        return;
    }
    // The requested frequency is clamped to 100-30000 Hz before the loudness is derived from it.
    // For example, a chase-view base of 40 asked for 60 Hz plays at 100 Hz with loudness
    // 40*100/5000 = 0.
    if (frequency < ENGINE_HZ_MIN)
        frequency = ENGINE_HZ_MIN;
    if (frequency > ENGINE_HZ_MAX)
        frequency = ENGINE_HZ_MAX;
    sound_set_volume(loop_channel, sound_master_scaled(engine_loudness(base, frequency)));
    channel_set_frequency(loop_channel, frequency);
}

// ---- Afterburner and gun -----------------------------------------------------

void sound_afterburner_start()
{
    // A new afterburner sound starts when the stored channel no longer holds the sample, whether
    // it ended or was reused. Otherwise the call does nothing.
    if (!channel_holds(afterburner_channel, SAMPLE_AFTERBURNER))
        afterburner_channel = sound_play(SAMPLE_AFTERBURNER, SOUND_CLASS_AFTERBURNER, VOLUME_AFTERBURNER, SOUND_PAN_CENTRE);
}

void sound_afterburner_stop()
{
    if (channel_holds(afterburner_channel, SAMPLE_AFTERBURNER))
        sound_stop(afterburner_channel);
}

void sound_afterburner_volume(int32_t volume)
{
    if (channel_holds(afterburner_channel, SAMPLE_AFTERBURNER))
        sound_set_volume(afterburner_channel, sound_master_scaled(volume));
}

void sound_gun_loop_start()
{
    // This plays unconditionally, so two calls give two copies of the gun sound. Both are stopped
    // by the sample scan in sound_gun_loop_stop.
    sound_play(SAMPLE_GUN, SOUND_CLASS_GUN, VOLUME_GUN, SOUND_PAN_CENTRE);
    gun_playing = 1;
}

void sound_gun_loop_ensure()
{
    if (!gun_playing)
        sound_gun_loop_start();
}

void sound_gun_loop_stop()
{
    // The gun has no stored channel, so it is stopped by sample.
    channels_stop_sample(SAMPLE_GUN);
    gun_playing = 0;
}

// ---- Cockpit tones -----------------------------------------------------------

void sound_stall_start()
{
    if (stall_playing)
        return;
    sound_play(SAMPLE_STALL, SOUND_CLASS_STALL, VOLUME_STALL, SOUND_PAN_CENTRE);
    stall_playing = 1;
}

void sound_stall_stop()
{
    channels_stop_sample(SAMPLE_STALL);
    stall_playing = 0;
}

void sound_inrange_tone_start()
{
    if (inrange_tone_playing)
        return;
    // The channel is stored so that stopping this tone leaves the missile warning tone alone, even
    // though both play the same sample.
    inrange_tone_channel = sound_play(SAMPLE_MISSILE_TONE, SOUND_CLASS_INRANGE_TONE, VOLUME_INRANGE_TONE, SOUND_PAN_CENTRE);
    inrange_tone_playing = 1;
}

void sound_inrange_tone_stop()
{
    tone_stop(inrange_tone_channel);
    inrange_tone_playing = 0;
}

void sound_missile_tone_start()
{
    // Unlike the in-range tone, this tone also requires sound_available. Its channel is kept so
    // that sound_missile_tone_frequency can retune it.
    if (missile_tone_playing || !sound_available())
        return;
    missile_tone_channel =
        sound_play_at_rate(SAMPLE_MISSILE_TONE, SOUND_CLASS_MISSILE_TONE, VOLUME_MISSILE_TONE, SOUND_PAN_CENTRE);
    missile_tone_playing = 1;
}

void sound_missile_tone_stop()
{
    tone_stop(missile_tone_channel);
    missile_tone_playing = 0;
}

void sound_missile_tone_frequency(int32_t frequency)
{
    // The frequency is changed only while the stored channel still holds the tone; after the
    // tone's channel has gone to another sound, the call does nothing.
    if (channel_holds(missile_tone_channel, SAMPLE_MISSILE_TONE))
        channel_set_frequency(missile_tone_channel, frequency);
}

void sound_play_threat_tone(int32_t sample)
{
    if (!in_cockpit() || !sound_available())
        return;
    // Only samples 25-29 are accepted, which keeps the threat_tone_next index within 0-4.
    if (sample < SAMPLE_THREAT_TONE_FIRST || sample > SAMPLE_THREAT_TONE_LAST)
        return;
    if (threat_tone_channel != -1 && sound_channel_status(threat_tone_channel) == SOUND_PLAYING)
        return;
    int32_t &next = threat_tone_next[sample - SAMPLE_THREAT_TONE_FIRST];
    // The test is <=, so a tone played at 1000 with a delay of 2 sets next to 1400 and may play
    // again from tick 1401.
    if (game_time <= next)
        return;
    // For example, with threat_tone_volume at 150 the tone plays at 20*150/100 = 30.
    int32_t volume = VOLUME_THREAT_TONE * threat_tone_volume / 100;
    threat_tone_channel = sound_play(sample, SOUND_CLASS_THREAT_TONE, volume, SOUND_PAN_CENTRE);
    // The sum is computed unsigned and cast back, so a game_time near the top of the range wraps
    // around instead of overflowing a signed value.
    next = (int32_t)((uint32_t)game_time + (uint32_t)(threat_tone_delay * TICKS_PER_SECOND));
}

void sound_play_cockpit_click()
{
    if (in_cockpit())
        speech_channel = sound_play(SAMPLE_CLICK, SOUND_CLASS_SPEECH, VOLUME_CLICK, SOUND_PAN_CENTRE);
}

// ---- Speech and radio --------------------------------------------------------

void sound_play_speech(int32_t sample)
{
    if (!in_cockpit() || !sound_available())
        return;
    // An invalid speech_channel skips the busy test, so the first phrase of a flight plays at
    // once.
    if (sound_channel_valid(speech_channel)) {
        // The mission-accomplished phrase cuts the current speech.
        if (sample == SAMPLE_MISSION_ACCOMPLISHED && sound_channels[speech_channel].buffer != nullptr)
            sound_stop(speech_channel);
        // Any other phrase that arrives while speech is playing is dropped, not kept; only the
        // speech queue waits for the channel.
        if (sound_channels[speech_channel].buffer != nullptr && sound_channel_status(speech_channel) == SOUND_PLAYING)
            return;
    }
    speech_channel = sound_play(sample, SOUND_CLASS_SPEECH, VOLUME_SPEECH, SOUND_PAN_CENTRE);
}

void sound_play_radio(int32_t sample)
{
    // A failed radio, a view other than the cockpit, or no sound drops the call silently. So does
    // a radio call that is still playing, and the caller is not told either way.
    if ((failure_flags[FAILURE_RADIO_BYTE] & FAILURE_RADIO_BIT) || !in_cockpit() || !sound_available())
        return;
    if (radio_channel != -1 && sound_channel_status(radio_channel) == SOUND_PLAYING)
        return;
    radio_channel = sound_play(sample, SOUND_CLASS_RADIO, VOLUME_RADIO, SOUND_PAN_CENTRE);
}

void speech_threat_clock_call(int32_t clock, int32_t higher, int32_t flag)
{
    if (!in_cockpit() || !sound_available())
        return;
    // The queue plays the last phrase first: call sign, call word, clock, height.
    speech_queue_add(higher ? SAMPLE_HIGH : SAMPLE_LOW);
    // Clocks 1-12 map to samples 131-142; for example, clock 3 gives 133.
    speech_queue_add(SAMPLE_CLOCK_FIRST - 1 + clock);
    speech_queue_add(flag ? SAMPLE_THREAT_CALL : SAMPLE_TRAFFIC_CALL);
    // The pushes' results are not checked. With eight phrases already queued, only the height and
    // the clock fit in the ten slots.
    speech_queue_add(speech_callsign_sample());
}

int32_t speech_callsign_sample()
{
    // With no current pilot the call sign is 0, which falls outside 1-20 and gives -1. For
    // example, call sign 3 gives 165 - 1 + 3 = 167.
    int32_t call_sign = current_pilot != nullptr ? log_get_radio_call_sign(current_pilot) : 0;
    if (call_sign < 1 || call_sign > CALL_SIGNS)
        return -1;
    return SAMPLE_CALL_SIGN_FIRST - 1 + call_sign;
}
