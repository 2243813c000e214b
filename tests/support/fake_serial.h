// A scripted serial device for the link's tests: bytes to be read are
// queued, bytes written are kept, and the line's clock moves only when a
// waiter waits (each wait passes its whole time), so time-outs cost no real
// time. A peer routine may answer each byte written.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "library/system/serial.h"

struct fake_serial {
    std::deque<int32_t> input;            // bytes to read, oldest first
    std::vector<uint8_t> output;          // bytes written
    int64_t clock_us = 0;
    int32_t carrier = 1;
    int32_t open = 0;
    std::string path;
    int32_t rate = 0;
    int32_t flushes = 0;
    // Set: the far end reads nothing, so the device takes no byte.
    int32_t full = 0;
    // Called after each byte written (may queue input).
    std::function<void(uint8_t)> on_write;
    // Called at each wait before the clock moves (may queue input).
    std::function<void()> on_wait;
    // Set: a slow line. Each byte queued is read only after that many looks
    // have found nothing, and every look that finds nothing moves the
    // line's clock a millisecond, so that a reader that only looks still
    // sees its time-out come.
    int32_t late_reads = 0;
    int32_t looks_missed = 0;

    void feed(const std::vector<uint8_t> &bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
    void feed(const std::string &text) { input.insert(input.end(), text.begin(), text.end()); }
    std::string output_text() const { return std::string(output.begin(), output.end()); }
};


namespace fake_serial_detail {

inline fake_serial *fake;

inline int32_t fake_open(const char *path, int32_t rate)
{
    fake->open = 1;
    fake->path = path;
    fake->rate = rate;
    return 1;
}
inline void fake_close() { fake->open = 0; }
inline int32_t fake_is_open() { return fake->open; }
inline int32_t fake_write(uint8_t byte, int64_t)
{
    if (fake->full)
        return 0;
    fake->output.push_back(byte);
    if (fake->on_write)
        fake->on_write(byte);
    return 1;
}
inline int32_t fake_read()
{
    if (fake->late_reads > 0 && (fake->input.empty() || fake->looks_missed < fake->late_reads)) {
        if (!fake->input.empty())
            fake->looks_missed += 1;
        fake->clock_us += 1000;
        return SERIAL_NO_BYTE;
    }
    if (fake->input.empty())
        return SERIAL_NO_BYTE;
    fake->looks_missed = 0;
    int32_t b = fake->input.front();
    fake->input.pop_front();
    return b;
}
inline void fake_wait(int64_t us)
{
    if (fake->on_wait)
        fake->on_wait();
    if (fake->input.empty())
        fake->clock_us += us > 5000 ? us : 5000;
}
inline int32_t fake_carrier() { return fake->carrier; }
inline void fake_flush()
{
    fake->flushes += 1;
    fake->input.clear();
}
inline int64_t fake_clock() { return fake->clock_us; }

inline const serial_device fake_device = {fake_open, fake_close, fake_is_open, fake_write, fake_read,
                                   fake_wait, fake_carrier, fake_flush, fake_clock};

} // namespace fake_serial_detail

// Installs a fresh fake as the serial device (and returns it); removed by
// fake_serial_remove, which closes the port and puts the termios port back.
inline fake_serial &fake_serial_install()
{
    using namespace fake_serial_detail;
    delete fake;
    fake = new fake_serial;
    serial_device_set(&fake_device);
    return *fake;
}

inline void fake_serial_remove()
{
    serial_close();
    serial_device_set(nullptr);
    delete fake_serial_detail::fake;
    fake_serial_detail::fake = nullptr;
}

inline fake_serial &fake_serial_get() { return *fake_serial_detail::fake; }
