// The speech queue.
#include "source/sound/speechq.h"

#include "library/sound/channel.h"
#include "source/fxgloop.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"

// An empty slot holds -1. Only the first speech_queue_count slots are in use, and the top of the
// stack is slot count-1.
int32_t speech_queue[SPEECH_QUEUE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int32_t speech_queue_count;

void speech_queue_clear()
{
    for (int32_t &slot : speech_queue)
        slot = -1;
    speech_queue_count = 0;
}

int32_t speech_queue_add(int32_t sample)
{
    // While time runs accelerated, new phrases are refused rather than stored for later.
    if (speech_queue_count >= SPEECH_QUEUE_SLOTS || time_accel_frame > 1)
        return -1;
    speech_queue[speech_queue_count++] = sample;
    return 0;
}

void speech_queue_update()
{
    if (speech_queue_count <= 0)
        return;
    // The queue waits while anything is playing on speech_channel, a cockpit click included.
    if (speech_channel != -1 && sound_channel_status(speech_channel) == SOUND_PLAYING)
        return;
    speech_queue_count--;
    sound_play_speech(speech_queue[speech_queue_count]);
}
