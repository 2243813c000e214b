// Running espeak-ng and finishing its speech into 8-bit samples.
#include "tools/datakit/espeak.h"

#include "tools/datakit/synth.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

const char *const ESPEAK = "espeak-ng";
const char *const ESPEAK_MISSING =
    "espeak-ng is needed to speak the sample data's voices: install the Debian package espeak-ng "
    "(./run.sh and ./test.sh install it when run as root)";

const unsigned SPEAKERS_AT_ONCE = 4;
const double PEAK = 0.9;              // the loudest sample after scaling
const double QUIET = 0.02;            // below this the ends count as silence
const double EDGE_SECONDS = 0.03;     // silence kept before and after the voice
const double RADIO_LOW_HZ = 300.0, RADIO_HIGH_HZ = 3000.0, RADIO_HISS = 0.015, RADIO_DRIVE = 1.6;

struct wav_sound {
    uint32_t rate = 0;
    std::vector<double> samples; // -1..1
};

uint32_t le32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
uint32_t le16(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }

// espeak-ng writes a WAV file of 16-bit mono PCM to a pipe with its sizes
// left at their largest: the data runs to the end of what came.
wav_sound wav_parse(const datakit_bytes &bytes, const std::string &text)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        datakit_fail("espeak-ng gave no WAV data for \"" + text + "\"");
    wav_sound wav;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = le32(&bytes[at + 4]);
        size_t body = at + 8;
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            if (le16(&bytes[body]) != 1 || le16(&bytes[body + 2]) != 1 || le16(&bytes[body + 14]) != 16)
                datakit_fail("espeak-ng spoke in a form other than 16-bit mono PCM");
            wav.rate = le32(&bytes[body + 4]);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            size_t end = std::min(bytes.size(), body + (size_t)size);
            for (size_t i = body; i + 1 < end; i += 2)
                wav.samples.push_back((int16_t)le16(&bytes[i]) / 32768.0);
            break;
        }
        at = body + size + (size & 1);
    }
    if (wav.rate == 0 || wav.samples.empty())
        datakit_fail("espeak-ng spoke nothing for \"" + text + "\"");
    return wav;
}

// Runs espeak-ng with the text on its standard input; its WAV output.
datakit_bytes espeak_run(const espeak_job &job)
{
    // Close-on-exec, so that a speaker started meanwhile for another job
    // holds none of this job's pipes open.
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0)
        datakit_fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::string speed = std::to_string(job.speed);
    const char *argv[] = {ESPEAK, "-v", job.voice.c_str(), "-s", speed.c_str(), "--stdout", "--stdin", nullptr};
    pid_t child = 0;
    int spawned = posix_spawnp(&child, ESPEAK, &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    if (spawned != 0) {
        close(to_child[1]);
        close(from_child[0]);
        datakit_fail(spawned == ENOENT ? std::string(ESPEAK_MISSING)
                                       : std::string("cannot run espeak-ng: ") + std::strerror(spawned));
    }
    // Feed the text and read the speech together, so that neither pipe fills.
    std::string text = job.text + "\n";
    size_t sent = 0;
    datakit_bytes out;
    uint8_t chunk[65536];
    bool reading = true;
    while (reading) {
        pollfd fds[2] = {{from_child[0], POLLIN, 0}, {sent < text.size() ? to_child[1] : -1, POLLOUT, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            ssize_t n = write(to_child[1], text.data() + sent, text.size() - sent);
            sent = n > 0 ? sent + (size_t)n : text.size();
            if (sent == text.size())
                close(to_child[1]);
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(from_child[0], chunk, sizeof chunk);
            if (n > 0)
                out.insert(out.end(), chunk, chunk + n);
            else if (n == 0 || errno != EINTR)
                reading = false;
        }
    }
    if (sent < text.size())
        close(to_child[1]);
    close(from_child[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        datakit_fail(WIFEXITED(status) && WEXITSTATUS(status) == 127 ? std::string(ESPEAK_MISSING)
                                                                     : "espeak-ng failed on \"" + job.text + "\"");
    return out;
}

// Cuts the silence before and after the voice, keeping a short margin.
void trim_silence(std::vector<double> &s, uint32_t rate)
{
    size_t first = 0, last = s.size();
    while (first < last && std::fabs(s[first]) < QUIET)
        first++;
    while (last > first && std::fabs(s[last - 1]) < QUIET)
        last--;
    size_t edge = (size_t)(EDGE_SECONDS * rate);
    first = first > edge ? first - edge : 0;
    last = std::min(s.size(), last + edge);
    s = std::vector<double>(s.begin() + (long)first, s.begin() + (long)last);
}

// To the new rate: a three-tap smoothing first when the rate falls, then
// linear interpolation.
std::vector<double> resample(const std::vector<double> &in, uint32_t from, uint32_t to)
{
    std::vector<double> src = in;
    if (to < from) {
        for (size_t i = 1; i + 1 < in.size(); i++)
            src[i] = 0.25 * in[i - 1] + 0.5 * in[i] + 0.25 * in[i + 1];
    }
    size_t count = (size_t)((uint64_t)in.size() * to / from);
    std::vector<double> out(count);
    for (size_t i = 0; i < count; i++) {
        double at = (double)i * from / to;
        size_t k = (size_t)at;
        double f = at - (double)k;
        double a = src[std::min(k, src.size() - 1)], b = src[std::min(k + 1, src.size() - 1)];
        out[i] = a + (b - a) * f;
    }
    return out;
}

// A radio's narrow band, a little overdrive and hiss (from a fixed seed).
void radio_colour(std::vector<double> &s, uint32_t rate)
{
    double hp_a = 1.0 / (1.0 + 2.0 * M_PI * RADIO_LOW_HZ / rate);
    double lp_a = 1.0 - std::exp(-2.0 * M_PI * RADIO_HIGH_HZ / rate);
    double prev_in = 0, hp = 0, lp1 = 0, lp2 = 0;
    uint32_t seed = 0x5eed1234u;
    for (double &x : s) {
        hp = hp_a * (hp + x - prev_in);
        prev_in = x;
        lp1 += lp_a * (hp - lp1);
        lp2 += lp_a * (lp1 - lp2);
        seed = seed * 1103515245u + 12345u;
        double hiss = ((double)((seed >> 8) & 0xffff) / 32768.0 - 1.0) * RADIO_HISS;
        x = std::tanh(lp2 * RADIO_DRIVE) / std::tanh(RADIO_DRIVE) + hiss;
    }
}

datakit_bytes speak_one(const espeak_job &job)
{
    wav_sound wav = wav_parse(espeak_run(job), job.text);
    trim_silence(wav.samples, wav.rate);
    std::vector<double> s = resample(wav.samples, wav.rate, job.rate);
    if (job.style == espeak_style::radio)
        radio_colour(s, job.rate);
    return synth_to_u8(s, PEAK);
}

} // namespace

std::vector<datakit_bytes> espeak_speak_all(const std::vector<espeak_job> &jobs)
{
    // A speaker that ends early must not end the datakit through its pipe.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<datakit_bytes> results(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            results[i] = speak_one(jobs[i]);
    };
    unsigned count = std::max(1u, std::min(SPEAKERS_AT_ONCE, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; t++)
        threads.emplace_back(worker);
    for (std::thread &t : threads)
        t.join();
    return results;
}
