// Speech for the sample data, spoken by espeak-ng (the Debian package) and
// turned into 8-bit unsigned mono PCM at the rate a file needs. espeak-ng is
// run without a shell, with an argument vector and the text on its standard
// input; it speaks the same text the same way every time, so the data stays
// the same from one run to the next. Without espeak-ng the datakit stops
// with a message that says how to install it.
#pragma once
#include "tools/datakit/datakit.h"

#include <cstdint>
#include <string>
#include <vector>

// How a voice is finished after speaking.
enum class espeak_style {
    plain, // as spoken
    radio  // band-limited with a little hiss, as over a radio
};

struct espeak_job {
    std::string text;
    std::string voice;  // an espeak-ng voice, e.g. "en-us+m3"
    int32_t speed;      // words a minute
    uint32_t rate;      // samples a second of the result
    espeak_style style;
};

// Speaks every job (several at a time) and returns the samples in the jobs'
// order. Stops the datakit when espeak-ng is missing or fails.
std::vector<datakit_bytes> espeak_speak_all(const std::vector<espeak_job> &jobs);
