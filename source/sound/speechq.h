// The speech queue: the phrases of a radio message play one after another on
// the speech channel. The queue is a stack: the phrase pushed last plays
// first, so callers push a message's phrases in reverse order.
#pragma once
#include <cstdint>

enum : int32_t { SPEECH_QUEUE_SLOTS = 10 };

extern int32_t speech_queue[SPEECH_QUEUE_SLOTS];
extern int32_t speech_queue_count;

// Empties the queue (flight start).
void speech_queue_clear();
// Pushes a sample: 0, or -1 when the queue is full or time runs accelerated.
int32_t speech_queue_add(int32_t sample);
// Once a frame: when the speech channel is free, plays the phrase pushed
// last. A phrase the speech player declines is gone all the same.
void speech_queue_update();
