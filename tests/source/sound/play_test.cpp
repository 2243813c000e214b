// sound_play and the volume preferences on the headless mixer.
#include "sound_fixture.h"

#include "library/config/prefs.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"

// The level reached is the asked volume × master / 63, rounded down. For example, 31 × 40 / 63 =
// 19.7, which gives 19, and 62 × 1 / 63 gives 0. A master of 63 leaves the asked volume as it is.
TEST_F(SoundTest, MasterVolumeScalesEveryStart)
{
    give_sample(8, 20000);
    struct row {
        int32_t master, volume, level;
    };
    const row rows[] = {{0, 63, 0}, {63, 63, 63}, {63, 40, 40}, {31, 63, 31}, {31, 40, 19}, {62, 1, 0}};
    for (const row &r : rows) {
        sound_master_volume = r.master;
        int32_t c = sound_play(8, SOUND_CLASS_ONE_SHOT, r.volume, SOUND_PAN_CENTRE);
        ASSERT_GE(c, 0);
        EXPECT_EQ(audio_buffer_get_volume(channel_buffer(c)), sound_level_to_attenuation(r.level))
            << r.master << " x " << r.volume;
        sound_stop(c);
    }
}

// Channels are handed out lowest free first, whatever the class, including -1. Once all
// SOUND_CHANNELS are busy a further start returns -1. After channels 6 and 3 are stopped, the next
// starts take 3 and then 6.
TEST_F(SoundTest, LowestFreeChannelWhateverTheClassAndASeventeenthFails)
{
    give_sample(5, 40000);
    const int32_t classes[] = {9, -1, 2, 0, 1, 4, 5, 6, 7, 8, 9, -1, 2, 0, 1, 4};
    for (int32_t i = 0; i < SOUND_CHANNELS; i++)
        ASSERT_EQ(sound_play(5, classes[i], 30, SOUND_PAN_CENTRE), i);
    EXPECT_EQ(sound_play(5, SOUND_CLASS_ONE_SHOT, 30, SOUND_PAN_CENTRE), -1) << "all sixteen play";
    sound_stop(6);
    sound_stop(3);
    EXPECT_EQ(sound_play(5, SOUND_CLASS_GUN, 30, SOUND_PAN_CENTRE), 3);
    EXPECT_EQ(sound_play(5, SOUND_CLASS_ONE_SHOT, 30, SOUND_PAN_CENTRE), 6);
}

// Once the radio and speech samples have ended, reusing channel 0 forgets the radio channel. The
// speech channel is kept until channel 1 itself is handed on.
TEST_F(SoundTest, AChannelHandedOnIsNoLongerTheRadioOrSpeechChannel)
{
    give_sample(51, 2205);  // 0.2 s
    give_sample(196, 2205);
    sound_play_radio(51);
    sound_play_speech(196);
    ASSERT_EQ(radio_channel, 0);
    ASSERT_EQ(speech_channel, 1);
    play_for(0.5);
    give_sample(8, 20000);
    EXPECT_EQ(sound_play(8, SOUND_CLASS_ONE_SHOT, 63, SOUND_PAN_CENTRE), 0);
    EXPECT_EQ(radio_channel, -1);
    EXPECT_EQ(speech_channel, 1) << "not reused yet";
    EXPECT_EQ(sound_play(8, SOUND_CLASS_ONE_SHOT, 63, SOUND_PAN_CENTRE), 1);
    EXPECT_EQ(speech_channel, -1);
}

// Each of these refuses to start a sound and returns -1: a row below 0, a row at or past 207, a
// row with no buffer loaded, effects turned off, or a sound device that is not ready.
TEST_F(SoundTest, NothingStartsWithoutWhatItNeeds)
{
    give_sample(8, 20000);
    EXPECT_EQ(sound_play(-1, -1, 63, SOUND_PAN_CENTRE), -1);
    EXPECT_EQ(sound_play(207, -1, 63, SOUND_PAN_CENTRE), -1);
    EXPECT_EQ(sound_play(100000, -1, 63, SOUND_PAN_CENTRE), -1);
    EXPECT_EQ(sound_play(9, -1, 63, SOUND_PAN_CENTRE), -1) << "not loaded";
    sound_effects_on = 0;
    EXPECT_EQ(sound_play(8, -1, 63, SOUND_PAN_CENTRE), -1);
    sound_effects_on = 1;
    dsound_ready = 0;
    EXPECT_EQ(sound_play(8, -1, 63, SOUND_PAN_CENTRE), -1);
    dsound_ready = 1;
    EXPECT_EQ(channels_playing(), 0);
}

// With no buffer for the row, the call returns -1 and channel 0 is left untouched. Once the sample
// is loaded, the channel plays at missile_tone_frequency rather than at the sample's own rate, and
// it loops.
TEST_F(SoundTest, PlayAtRateRefusesARowWithoutBufferAndOtherwiseUsesTheToneFrequency)
{
    EXPECT_EQ(sound_play_at_rate(30, SOUND_CLASS_MISSILE_TONE, 50, SOUND_PAN_CENTRE), -1);
    EXPECT_EQ(sound_channels[0].buffer, nullptr);
    give_sample(30, 5512);
    missile_tone_frequency = 44100;
    int32_t c = sound_play_at_rate(30, SOUND_CLASS_MISSILE_TONE, 50, SOUND_PAN_CENTRE);
    ASSERT_EQ(c, 0);
    EXPECT_EQ(audio_buffer_get_frequency(channel_buffer(c)), 44100u);
    EXPECT_EQ(sound_channels[c].loop, 1);
}

// A key missing from the preferences leaves its volume as it was. Stored values are clamped to 0
// to 63, so 99 becomes 63 and −4 becomes 0. sound_set_master_volume clamps as well, sets the music
// volume and stores the preference.
TEST_F(SoundTest, VolumePreferencesAreClampedTo0To63)
{
    struct row {
        const char *key;
        int32_t *volume;
    };
    const row rows[] = {{"Sound Master Volume", &sound_master_volume},
                        {"Sound Music Volume", &sound_music_volume},
                        {"Sound Speech Volume", &sound_speech_volume},
                        {"Sound Effects Volume", &sound_effects_volume}};
    for (const row &r : rows) {
        *r.volume = 17;
        sound_read_volumes();
        EXPECT_EQ(*r.volume, 17) << r.key << " absent: unchanged";
        prefs_set_int(r.key, 99);
        sound_read_volumes();
        EXPECT_EQ(*r.volume, 63) << r.key;
        prefs_set_int(r.key, -4);
        sound_read_volumes();
        EXPECT_EQ(*r.volume, 0) << r.key;
        prefs_set_int(r.key, 40);
        sound_read_volumes();
        EXPECT_EQ(*r.volume, 40) << r.key;
    }
    sound_set_master_volume(500);
    EXPECT_EQ(sound_master_volume, 63);
    EXPECT_EQ(sound_music_volume, 63) << "the master sets the music volume too";
    int32_t stored = 0;
    EXPECT_TRUE(prefs_get_int("Sound Master Volume", &stored));
    EXPECT_EQ(stored, 63);
    sound_set_effects_volume(-1);
    EXPECT_EQ(sound_effects_volume, 0);
}

// Channel numbers outside 0 to 15 are ignored: -1 and 16 passed directly, and a loop_channel of -1
// or 99. Nothing starts and none of the calls touches a channel.
TEST_F(SoundTest, ChannelOperationsIgnoreChannelsOutsideTheSixteen)
{
    give_sample(0, 20000);
    sound_set_volume(-1, 10);
    sound_set_pan(16, 10);
    loop_channel = -1;
    sound_loop_volume(20);
    sound_loop_pan(0);
    sound_engine_frequency(8000);
    loop_channel = 99;
    loop_sample = 0;
    sound_engine_frequency(8000);
    sound_loop_volume(20);
    EXPECT_EQ(channels_playing(), 0);
}
