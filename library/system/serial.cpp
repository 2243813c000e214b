// The serial port of the two-player link (see serial.h).
#include "library/system/serial.h"

#include <cstdio>
#include <cstdlib>

#include "platform/serial/port.h"

const char *const serial_port_names[SERIAL_PORTS] = {"COM1", "COM2", "COM3", "COM4"};
const char *const serial_baud_names[SERIAL_BAUDS] = {"2400",  "9600",  "14400", "19200",
                                                     "28800", "38400", "57600", "115200"};
const int32_t serial_baud_rates[SERIAL_BAUDS] = {2400, 9600, 14400, 19200, 28800, 38400, 57600, 115200};
const char *const serial_connection_names[SERIAL_CONNECTIONS] = {"DIRECT", "MODEM"};
const char *const serial_irq_names[SERIAL_IRQS] = {"IRQ2", "IRQ3", "IRQ4", "IRQ5",
                                                   "IRQ7", "IRQ9", "IRQ DEFAULT"};
// COM1 IRQ4, COM2 IRQ3, COM3 IRQ4, COM4 IRQ3.
const int32_t serial_default_irq[SERIAL_PORTS] = {2, 1, 2, 1};

int32_t serial_port_index;
int32_t serial_baud_index;
int32_t serial_connection;
int32_t serial_irq_index;

namespace {

enum : int32_t {
    // 5000 microseconds is one tick of 1/200 s.
    SERIAL_TICK_US = 5000,
    SERIAL_WRITE_TIMEOUT_DEFAULT = 200   // ticks
};

// Set by serial_open whether or not the device opened.
int32_t serial_open_flag;
int32_t serial_write_timeout = SERIAL_WRITE_TIMEOUT_DEFAULT;

// Bytes the device has not taken yet, oldest first.
struct serial_output {
    uint8_t bytes[SERIAL_OUTPUT_QUEUE];
    // The oldest byte is at head; the next free slot is at (head + count) % SERIAL_OUTPUT_QUEUE.
    int32_t head;
    int32_t count;
    int32_t moved_at;    // line ticks when a byte last left (or the queue began)
};
serial_output serial_out;

void serial_output_clear()
{
    serial_out.head = 0;
    serial_out.count = 0;
}

// Hands the device what it takes now, never waiting.
void serial_output_drain()
{
    while (serial_out.count > 0 && serial_open_flag) {
        // A zero time-out makes each write a try. The first refusal stops the drain and leaves the
        // rest queued in order.
        if (!serial_device_current->write(serial_out.bytes[serial_out.head], 0))
            return;
        serial_out.head = (serial_out.head + 1) % SERIAL_OUTPUT_QUEUE;
        serial_out.count -= 1;
        // Refreshed for each byte taken, so only a queue that stands still counts as stalled.
        serial_out.moved_at = serial_ticks();
    }
}

} // namespace

const serial_device serial_device_termios = {
    port_open, port_close, port_is_open, port_write, port_read,
    port_wait, port_carrier, port_flush, port_wall_us,
};

const serial_device *serial_device_current = &serial_device_termios;

void serial_device_set(const serial_device *device)
{
    serial_device_current = device != nullptr ? device : &serial_device_termios;
}

int32_t serial_ticks()
{
    // Microseconds are divided down to ticks: 1,000,000 gives 200. The result is cut to 32 bits.
    return static_cast<int32_t>(static_cast<uint64_t>(serial_device_current->clock_us() / SERIAL_TICK_US));
}

int32_t serial_device_path(int32_t port, char *path, int32_t size)
{
    if (path == nullptr || size <= 0)
        return 0;
    path[0] = 0;
    if (port < 0 || port >= SERIAL_PORTS)
        return 0;
    char name[16];
    // For port 0 the variable is Z44_COM1, and the fallback below is /dev/ttyS0.
    std::snprintf(name, sizeof name, "Z44_COM%d", static_cast<int>(port + 1));
    const char *chosen = std::getenv(name);
    if (chosen != nullptr && chosen[0] != 0)
        std::snprintf(path, static_cast<size_t>(size), "%s", chosen);
    else
        std::snprintf(path, static_cast<size_t>(size), "/dev/ttyS%d", static_cast<int>(port));
    return 1;
}

void serial_open(int32_t port, int32_t baud, int32_t connection, int32_t irq)
{
    // The old port is closed first, so invalid arguments leave no port open.
    serial_close();
    if (port < 0 || port >= SERIAL_PORTS || baud < 0 || baud >= SERIAL_BAUDS || connection < 0 ||
        connection >= SERIAL_CONNECTIONS || irq < 0 || irq >= SERIAL_IRQS)
        return;
    serial_port_index = port;
    serial_baud_index = baud;
    serial_connection = connection;
    // The interrupt index is only recorded; the device is never given it.
    serial_irq_index = irq == SERIAL_IRQ_DEFAULT ? serial_default_irq[port] : irq;
    char path[SERIAL_PATH_MAX];
    serial_device_path(port, path, sizeof path);
    // The open result is not checked, and the flag is set anyway.
    serial_device_current->open(path, serial_baud_rates[baud]);
    serial_open_flag = 1;
}

void serial_close()
{
    if (serial_open_flag)
        serial_device_current->close();
    serial_open_flag = 0;
    // Bytes still queued are dropped with the port.
    serial_output_clear();
}

int32_t serial_is_open() { return serial_open_flag; }

void serial_write_byte(uint8_t byte)
{
    if (!serial_open_flag)
        return;
    // Queued bytes go first, and a byte is written directly only when the queue is empty, so the
    // order on the line is kept.
    serial_output_drain();
    if (serial_out.count == 0 && serial_device_current->write(byte, 0))
        return;
    // A full queue drops the byte: the far end has taken nothing for a
    // while, and the link's time-out ends the session.
    if (serial_out.count == SERIAL_OUTPUT_QUEUE)
        return;
    // Starting from an empty queue, the stall is measured from the moment this byte was queued.
    if (serial_out.count == 0)
        serial_out.moved_at = serial_ticks();
    serial_out.bytes[(serial_out.head + serial_out.count) % SERIAL_OUTPUT_QUEUE] = byte;
    serial_out.count += 1;
}

void serial_write_block(const char *text)
{
    if (text == nullptr)
        return;
    for (const char *p = text; *p != 0; ++p)
        serial_write_byte(static_cast<uint8_t>(*p));
}

int32_t serial_read_byte()
{
    if (!serial_open_flag)
        return SERIAL_NO_BYTE;
    serial_output_drain();
    return serial_device_current->read();
}

void serial_wait_byte(int32_t ticks)
{
    serial_output_drain();
    // One tick is a 5 ms wait; zero is a look only.
    serial_device_current->wait(static_cast<int64_t>(ticks) * SERIAL_TICK_US);
}

int32_t serial_carrier()
{
    // A DIRECT link reports a carrier even while the port is closed.
    if (serial_connection != SERIAL_MODEM)
        return 1;
    if (!serial_open_flag)
        return 0;
    return serial_device_current->carrier();
}

int32_t serial_events() { return 0; }

int32_t serial_output_stalled()
{
    serial_output_drain();
    // The queue must be non-empty and unmoved for more than the write time-out; with 200 ticks,
    // over one second.
    return serial_out.count > 0 && serial_ticks() - serial_out.moved_at > serial_write_timeout ? 1 : 0;
}

void serial_flush()
{
    serial_output_clear();
    if (serial_open_flag)
        serial_device_current->flush();
}

void serial_reset_counters() {}

void serial_clear_error() {}

void serial_set_write_timeout(int32_t ticks)
{
    // Zero or a negative value restores the default of 200 ticks.
    serial_write_timeout = ticks > 0 ? ticks : SERIAL_WRITE_TIMEOUT_DEFAULT;
}
