// The speech queue: the last phrase pushed plays first, one at a time.
#include "sound_fixture.h"

#include <vector>

#include "library/sound/channel.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/sound/speechq.h"

namespace {

// Runs frames of 50 ms until the queue is empty; the phrase each frame starts.
std::vector<int32_t> drain()
{
    // At most 100 frames, so a queue that never empties still ends the loop. A phrase counts as
    // started when an update shrinks the queue, and its row is read off the speech channel before
    // the mixer runs 50 ms, a twentieth of the rate.
    std::vector<int32_t> heard;
    for (int32_t frame = 0; frame < 100 && speech_queue_count > 0; frame++) {
        int32_t before = speech_queue_count;
        speech_queue_update();
        if (speech_queue_count < before)
            heard.push_back(sound_channels[speech_channel].sample);
        audio_headless_advance(AUDIO_HEADLESS_RATE / 20);
    }
    return heard;
}

} // namespace

// Rows are pushed 147, 148, 149, and the first update starts 149. A second update straight after
// removes nothing because the channel is still busy, so draining hears 148 then 147.
TEST_F(SoundTest, QueuedPhrasesPlayLastPushedFirstEachAfterThePrevious)
{
    for (int32_t row : {147, 148, 149})
        give_sample(row, 2205); // 0.2 s each
    ASSERT_EQ(speech_queue_add(147), 0);
    ASSERT_EQ(speech_queue_add(148), 0);
    ASSERT_EQ(speech_queue_add(149), 0);
    speech_queue_update();
    EXPECT_EQ(sound_channels[speech_channel].sample, 149);
    speech_queue_update();
    EXPECT_EQ(speech_queue_count, 2) << "waits while the phrase plays";
    EXPECT_EQ(drain(), (std::vector<int32_t>{148, 147}));
}

// The ten slots fill with rows 131 to 140 in push order, so slot 9 holds 140; the eleventh push
// returns -1 and leaves the queue as it was.
TEST_F(SoundTest, AnEleventhPhraseIsRefused)
{
    for (int32_t i = 0; i < SPEECH_QUEUE_SLOTS; i++)
        ASSERT_EQ(speech_queue_add(131 + i), 0);
    EXPECT_EQ(speech_queue_add(160), -1);
    EXPECT_EQ(speech_queue_count, 10);
    EXPECT_EQ(speech_queue[9], 140);
}

// Clearing before each row means only the acceleration can refuse the push: at 1 it returns 0, and
// at 2, 4 and 8 it returns -1.
TEST_F(SoundTest, PhrasesAreRefusedWhileTimeRunsAccelerated)
{
    const int32_t rows[][2] = {{1, 0}, {2, -1}, {4, -1}, {8, -1}};
    for (auto &r : rows) {
        speech_queue_clear();
        time_accel_frame = r[0];
        EXPECT_EQ(speech_queue_add(145), r[1]) << "acceleration " << r[0];
    }
}

// An update in the chase view takes the phrase off the queue without playing it, so going back to
// the cockpit leaves nothing to play.
TEST_F(SoundTest, APhraseTakenOutsideTheCockpitIsLost)
{
    give_sample(150, 2205);
    speech_queue_add(150);
    view_mode = VIEW_CHASE;
    speech_queue_update();
    EXPECT_EQ(speech_queue_count, 0);
    EXPECT_EQ(channels_playing(), 0);
    view_mode = VIEW_COCKPIT;
    speech_queue_update();
    EXPECT_EQ(channels_playing(), 0);
}

// Entries sit in push order, so the call sign in slot 3 plays first. It is queued even as -1 when
// no pilot is selected, and in the chase view nothing is queued.
TEST_F(SoundTest, TheThreatClockCallQueuesCallSignWordClockAndHeight)
{
    speech_threat_clock_call(3, 1, 1);
    ASSERT_EQ(speech_queue_count, 4);
    EXPECT_EQ(speech_queue[0], 145);
    EXPECT_EQ(speech_queue[1], 133);
    EXPECT_EQ(speech_queue[2], 143);
    EXPECT_EQ(speech_queue[3], speech_callsign_sample());
    EXPECT_EQ(speech_callsign_sample(), -1) << "no pilot selected";
    speech_queue_clear();
    speech_threat_clock_call(12, 0, 0);
    EXPECT_EQ(speech_queue[0], 146);
    EXPECT_EQ(speech_queue[1], 142);
    EXPECT_EQ(speech_queue[2], 144);
    speech_queue_clear();
    view_mode = VIEW_CHASE;
    speech_threat_clock_call(3, 1, 1);
    EXPECT_EQ(speech_queue_count, 0);
}
