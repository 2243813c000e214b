// The sound events: one-at-a-time rules, tones, loops and the engine.
#include "sound_fixture.h"

#include "library/maths/random.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/weapons/damage.h"

// The first radio call takes channel 0. A second call made while it plays is dropped rather than
// queued. After play_for(0.3) the 0.2 s sample has ended, so a new call succeeds and again lands
// on channel 0, the lowest free one.
TEST_F(SoundTest, RadioCallsNeverOverlap)
{
    give_sample(51, 2205); // 0.2 s
    give_sample(52, 2205);
    sound_play_radio(51);
    ASSERT_EQ(radio_channel, 0);
    sound_play_radio(52);
    EXPECT_EQ(sound_channels[0].sample, 51);
    // The second call fails silently: no second channel starts, and channel 0 still holds sample
    // 51.
    EXPECT_EQ(channels_playing(), 1) << "the second call is dropped";
    play_for(0.3);
    sound_play_radio(52);
    EXPECT_EQ(radio_channel, 0);
    EXPECT_EQ(sound_channels[0].sample, 52);
}

// A radio failure and a view other than the cockpit each keep the radio silent on their own. The
// failure is cleared before the view is changed, so each case is tested alone.
TEST_F(SoundTest, RadioIsSilentWithTheRadioFailedOrOutsideTheCockpit)
{
    give_sample(51, 2205);
    failure_flags[FAILURE_RADIO_BYTE] = FAILURE_RADIO_BIT;
    sound_play_radio(51);
    // When nothing plays, radio_channel stays at -1, the value that means no radio channel is
    // remembered.
    EXPECT_EQ(radio_channel, -1);
    failure_flags[FAILURE_RADIO_BYTE] = 0;
    view_mode = VIEW_CHASE;
    sound_play_radio(51);
    EXPECT_EQ(radio_channel, -1);
    EXPECT_EQ(channels_playing(), 0);
}

// While one speech sample plays, a new speech sample is dropped. Sample 159 is the exception: it
// stops the speech and takes the same channel 0 instead of a second one.
TEST_F(SoundTest, SpeechIsDroppedWhileSpeechPlaysExceptMissionAccomplished)
{
    give_sample(196, 11025);
    give_sample(197, 11025);
    give_sample(159, 11025);
    sound_play_speech(196);
    ASSERT_EQ(speech_channel, 0);
    sound_play_speech(197);
    EXPECT_EQ(sound_channels[0].sample, 196);
    EXPECT_EQ(channels_playing(), 1);
    sound_play_speech(159);
    EXPECT_EQ(speech_channel, 0);
    EXPECT_EQ(sound_channels[0].sample, 159) << "the phrase cuts the speech";
    EXPECT_EQ(channels_playing(), 1);
}

// The cockpit click is recorded as speech_channel, so speech asked for while the click sounds is
// dropped. Once the click has ended, the speech plays.
TEST_F(SoundTest, AClickBecomesTheSpeechSoSpeechWaitsForIt)
{
    give_sample(32, 2205);
    give_sample(196, 2205);
    sound_play_cockpit_click();
    ASSERT_EQ(speech_channel, 0);
    sound_play_speech(196);
    EXPECT_EQ(sound_channels[0].sample, 32);
    EXPECT_EQ(channels_playing(), 1);
    play_for(0.3);
    sound_play_speech(196);
    // The index of the speech channel is not checked here, only that it now holds sample 196.
    EXPECT_EQ(sound_channels[speech_channel].sample, 196);
    view_mode = VIEW_CHASE;
    play_for(0.3);
    sound_play_cockpit_click();
    EXPECT_EQ(channels_playing(), 0) << "no click outside the cockpit";
}

// Each row is {percentage, expected level}, and the level works out to 20 scaled by the
// percentage. For example, 150 % gives 20 × 150 / 100 = 30, and 0 % gives level 0.
// sound_events_flight_start runs before each row so that the tone played in the row before does
// not hold back this one at the same game_time.
TEST_F(SoundTest, ThreatToneVolumeFollowsItsPercentage)
{
    give_sample(27, 2205);
    const int32_t rows[][2] = {{100, 20}, {50, 10}, {0, 0}, {200, 40}, {150, 30}};
    for (auto &r : rows) {
        sound_events_flight_start();
        threat_tone_volume = r[0];
        game_time = 10;
        sound_play_threat_tone(27);
        ASSERT_GE(threat_tone_channel, 0) << r[0];
        EXPECT_EQ(audio_buffer_get_volume(channel_buffer(threat_tone_channel)), sound_level_to_attenuation(r[1]))
            << r[0] << " %";
        // play_for lets this row's tone end before the next row, because only one threat tone
        // sounds at a time.
        play_for(0.3);
    }
}

// Each threat tone sample keeps its own last start time, and a tone sounds only once the delay has
// passed since that start. Starting at 60000, a repeat at 60400 is refused and one at 60401 is
// allowed. A tone that was dropped because another was playing has no start recorded, so it can
// sound at once.
TEST_F(SoundTest, ThreatToneWaitsItsDelayInThisFlightOnly)
{
    give_sample(25, 2205);
    give_sample(26, 2205);
    game_time = 60000; // late in a first flight
    sound_play_threat_tone(25);
    ASSERT_EQ(sound_channels[0].sample, 25);
    sound_play_threat_tone(26);
    EXPECT_EQ(channels_playing(), 1) << "one threat tone at a time";
    play_for(0.3);
    game_time = 60000 + 2 * 200;
    sound_play_threat_tone(25);
    EXPECT_EQ(channels_playing(), 0) << "not before the delay has passed";
    // Sample 26 was dropped at 60000, so nothing holds it back now.
    sound_play_threat_tone(26);
    EXPECT_EQ(channels_playing(), 1) << "each tone keeps its own time";
    play_for(0.3);
    // At 60401 the delay for sample 25 has passed, one tick more than the refused 60400.
    game_time += 1;
    sound_play_threat_tone(25);
    EXPECT_EQ(channels_playing(), 1);
    play_for(0.3);

    // The next flight's clock starts again at 0: its first tone sounds.
    sound_events_flight_start();
    // The time recorded at 60401 would block the tone at time 1 if it were kept. The flight start
    // has cleared it, and a delay of 0 removes the wait.
    threat_tone_delay = 0;
    game_time = 1;
    sound_play_threat_tone(25);
    EXPECT_EQ(channels_playing(), 1);
    play_for(0.3);
    // With no delay, the only thing that can hold a tone back is another tone still playing. The
    // play_for above has let that one end.
    game_time = 2;
    sound_play_threat_tone(25);
    EXPECT_EQ(channels_playing(), 1) << "with no delay it sounds once the last one ended";
    play_for(0.3);
    view_mode = VIEW_CHASE;
    game_time = 100000;
    sound_play_threat_tone(25);
    EXPECT_EQ(channels_playing(), 0) << "outside the cockpit";
}

// The missile tone and the in-range tone both play sample 30, each on its own channel. Changing
// the rate of one tone or stopping it leaves the other tone's channel as it is. When the in-range
// tone is restarted it takes channel 1 again, because the missile tone still holds channel 0.
TEST_F(SoundTest, TheTwoTonesOfOneSampleStopAndRetuneApart)
{
    give_sample(30, 5512);
    sound_missile_tone_start();
    sound_inrange_tone_start();
    ASSERT_EQ(missile_tone_channel, 0);
    ASSERT_EQ(inrange_tone_channel, 1);
    sound_missile_tone_frequency(44100);
    EXPECT_EQ(audio_buffer_get_frequency(channel_buffer(0)), 44100u);
    EXPECT_EQ(audio_buffer_get_frequency(channel_buffer(1)), 11025u) << "the in-range tone keeps its rate";
    sound_inrange_tone_stop();
    EXPECT_EQ(sound_channel_status(0), SOUND_PLAYING) << "the missile warning sounds on";
    EXPECT_EQ(missile_tone_playing, 1);
    sound_inrange_tone_start();
    ASSERT_EQ(inrange_tone_channel, 1);
    sound_missile_tone_stop();
    EXPECT_EQ(sound_channel_status(1), SOUND_PLAYING);
    EXPECT_EQ(sound_channel_status(0), SOUND_STOPPED);
    EXPECT_EQ(missile_tone_playing, 0);
}

// The stall flag is set on the first start and cleared only by the stop, so repeated starts are
// ignored. With sound effects off the flag is still set, so turning effects on again does not
// bring the tone back until it has been stopped.
TEST_F(SoundTest, FlagGuardedTonesStartOnceUntilStopped)
{
    give_sample(31, 5512);
    sound_stall_start();
    sound_stall_start();
    EXPECT_EQ(channels_playing(), 1);
    sound_stall_stop();
    EXPECT_EQ(channels_playing(), 0);
    sound_effects_on = 0;
    sound_stall_start();
    EXPECT_EQ(stall_playing, 1) << "the flag is set although nothing started";
    sound_effects_on = 1;
    sound_stall_start();
    EXPECT_EQ(channels_playing(), 0) << "not retried before its stop";
}

// Asked frequencies are clamped to the range 100 to 30000. Below 5000 the level is 30 × frequency
// / 5000, rounded down: 4999 gives 29.99, which becomes 29, and 50 is clamped to 100, which gives
// 0.6, which becomes 0. At 5000 and above the level is 30.
TEST_F(SoundTest, EngineFrequencyIsClampedAndQuieterBelow5000Hz)
{
    give_sample(0, 11025);
    sound_loop_own_engine();
    ASSERT_EQ(loop_channel, 0);
    struct row {
        int32_t asked, frequency, level;
    };
    const row rows[] = {{50, 100, 0}, {2500, 2500, 15}, {4999, 4999, 29}, {5000, 5000, 30}, {40000, 30000, 30}};
    for (const row &r : rows) {
        sound_engine_frequency(r.asked);
        EXPECT_EQ(audio_buffer_get_frequency(channel_buffer(0)), (uint32_t)r.frequency) << r.asked;
        EXPECT_EQ(audio_buffer_get_volume(channel_buffer(0)), sound_level_to_attenuation(r.level)) << r.asked;
    }
    // Views without an engine sound of their own leave it alone.
    view_mode = 4;
    sound_engine_frequency(9000);
    EXPECT_EQ(audio_buffer_get_frequency(channel_buffer(0)), 30000u);
    // A vehicle loop plays at its own rate.
    give_sample(35, 11025);
    // The tank loop replaces the own-engine loop, and sound_engine_frequency does not retune it,
    // so it stays at the buffer's 11025.
    sound_loop_tank();
    ASSERT_EQ(loop_sample, 35);
    sound_engine_frequency(9000);
    EXPECT_EQ(audio_buffer_get_frequency(channel_buffer(loop_channel)), 11025u);
}

// The loop's and the afterburner's volumes set during the flight (the
// views' listener, the engine's loudness each frame) are scaled by the
// master volume once, as a start is: 0 is silence, 63 leaves them as asked,
// 32 about halves them (scaled twice, they would fall to about a quarter).
TEST_F(SoundTest, LoopAndAfterburnerVolumesFollowTheMasterVolume)
{
    give_sample(0, 11025);
    give_sample(3, 11025);
    struct row {
        int32_t master;
        int32_t loop_40, cockpit_30, afterburner_63; // the volumes set for 40, 30 and 63
    };
    // The expected volumes are the asked volume × master / 63, rounded down. With master 32 this
    // gives 40 → 20, 30 → 15 and 63 → 32.
    const row rows[] = {{0, 0, 0, 0}, {32, 20, 15, 32}, {63, 40, 30, 63}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.master);
        sound_master_volume = r.master;
        // Both sounds are stopped and started again so that each row begins from fresh channels
        // under the new master volume.
        sound_loop_stop();
        sound_afterburner_stop();
        sound_loop_own_engine();
        sound_afterburner_start();
        ASSERT_NE(loop_channel, -1);
        ASSERT_NE(afterburner_channel, -1);
        sound_loop_volume(40);
        EXPECT_EQ(audio_buffer_get_volume(channel_buffer(loop_channel)), sound_level_to_attenuation(r.loop_40));
        sound_engine_frequency(5000); // the cockpit's loudness, 30
        EXPECT_EQ(audio_buffer_get_volume(channel_buffer(loop_channel)), sound_level_to_attenuation(r.cockpit_30));
        sound_afterburner_volume(63);
        EXPECT_EQ(audio_buffer_get_volume(channel_buffer(afterburner_channel)),
                  sound_level_to_attenuation(r.afterburner_63));
    }
}

// Only one view loop plays at a time: the helicopter loop replaces the own-engine loop, and asking
// for it again adds nothing. At effects level 1 the free-fall request stops the view loop, and no
// falling or weapon loop starts. Back at level 0 the powered-weapon loop plays. A stop clears both
// the channel and loop_sample.
TEST_F(SoundTest, OneViewLoopAtATimeAndNoFallingLoopsWithTheMinimalSet)
{
    for (int32_t row : {0, 33, 34, 35, 36, 37, 38, 39})
        give_sample(row, 11025);
    sound_loop_own_engine();
    sound_loop_helicopter();
    EXPECT_EQ(channels_playing(), 1);
    EXPECT_EQ(sound_channels[loop_channel].sample, 33);
    sound_loop_helicopter();
    EXPECT_EQ(channels_playing(), 1);
    sound_effects_level = 1;
    sound_loop_free_fall();
    EXPECT_EQ(channels_playing(), 0) << "the view loops stop";
    sound_loop_powered_weapon();
    sound_loop_unpowered_weapon();
    EXPECT_EQ(channels_playing(), 0);
    sound_effects_level = 0;
    sound_loop_powered_weapon();
    EXPECT_EQ(sound_channels[loop_channel].sample, 38);
    sound_loop_stop();
    EXPECT_EQ(channels_playing(), 0);
    EXPECT_EQ(loop_sample, -1);
}

// An explosion uses the random generator even when the sound device is not ready, so the seed
// moves on in the same way whether or not anything is heard.
TEST_F(SoundTest, ExplosionsDrawTheirRandomNumberWithOrWithoutSound)
{
    give_sample(8, 2205);
    give_sample(9, 2205);
    give_sample(10, 2205);
    random_seed = 1234;
    sound_play_explosion(63, SOUND_PAN_CENTRE);
    uint32_t with_sound = random_seed;
    EXPECT_EQ(channels_playing(), 1);
    dsound_ready = 0;
    random_seed = 1234;
    sound_play_explosion(63, SOUND_PAN_CENTRE);
    dsound_ready = 1;
    EXPECT_EQ(random_seed, with_sound);
    // The one channel counted here is the first explosion, still playing; the second one started
    // nothing.
    EXPECT_EQ(channels_playing(), 1);
}

// Nine one-shots, as the message below counts them, do not saturate. A tenth, a second sample 21,
// does. After 1.2 s every one has ended, and explosions that have finished no longer count.
TEST_F(SoundTest, MoreThanEightExplosionsSaturate)
{
    give_sample(9, 11025);
    give_sample(21, 11025);
    give_sample(5, 11025);
    for (int32_t i = 0; i < 7; i++)
        sound_play(9, SOUND_CLASS_ONE_SHOT, 40, SOUND_PAN_CENTRE);
    sound_play(5, SOUND_CLASS_ONE_SHOT, 40, SOUND_PAN_CENTRE);
    sound_play(21, SOUND_CLASS_ONE_SHOT, 40, SOUND_PAN_CENTRE);
    EXPECT_EQ(sound_explosions_saturated(), 0) << "eight explosions and a crash";
    sound_play(21, SOUND_CLASS_ONE_SHOT, 40, SOUND_PAN_CENTRE);
    EXPECT_EQ(sound_explosions_saturated(), 1);
    play_for(1.2);
    EXPECT_EQ(sound_explosions_saturated(), 0) << "finished ones do not count";
}

// Stopping all sounds also resets every remembered channel to -1, so later calls do not act on
// channels that have been handed on. The second afterburner start adds no channel.
TEST_F(SoundTest, StopAllForgetsTheRememberedChannels)
{
    give_sample(3, 11025);
    give_sample(51, 11025);
    sound_afterburner_start();
    sound_afterburner_start();
    EXPECT_EQ(channels_playing(), 1);
    sound_play_radio(51);
    sound_stop_all();
    EXPECT_EQ(channels_playing(), 0);
    EXPECT_EQ(afterburner_channel, -1);
    EXPECT_EQ(radio_channel, -1);
    EXPECT_EQ(speech_channel, -1);
}
