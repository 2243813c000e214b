// The serial port of the two-player link: one port at a time, opened by the
// connection screen's link test or the modem worker, over a null-modem
// cable (DIRECT) or a modem (MODEM). COMn is the device named by the
// environment variable Z44_COMn, else /dev/ttyS(n-1).
//
// The device is reached through a table of routines picked once (the
// termios port of platform/serial by default); tests put a scripted port
// in its place. Waits on the line count the device's clock, which is real
// time even in a scripted run.
#pragma once
#include <cstdint>

enum : int32_t {
    SERIAL_PORTS = 4,
    SERIAL_BAUDS = 8,
    SERIAL_CONNECTIONS = 2,
    SERIAL_IRQS = 7,
    SERIAL_IRQ_DEFAULT = 6,   // stands for the port's own interrupt
    SERIAL_DIRECT = 0,
    SERIAL_MODEM = 1,
    SERIAL_NO_BYTE = -1,
    SERIAL_PATH_MAX = 256
};

extern const char *const serial_port_names[SERIAL_PORTS];
extern const char *const serial_baud_names[SERIAL_BAUDS];
extern const int32_t serial_baud_rates[SERIAL_BAUDS];
extern const char *const serial_connection_names[SERIAL_CONNECTIONS];
extern const char *const serial_irq_names[SERIAL_IRQS];
extern const int32_t serial_default_irq[SERIAL_PORTS];

// The chosen indices of the open (or last opened) port.
extern int32_t serial_port_index;
extern int32_t serial_baud_index;
extern int32_t serial_connection;
extern int32_t serial_irq_index;

// The bits of the port's event mask (serial_events).
enum : int32_t {
    SERIAL_EVENT_OVERRUN = 0x02,
    SERIAL_EVENT_PARITY = 0x04,
    SERIAL_EVENT_FRAMING = 0x08,
    SERIAL_EVENT_BREAK = 0x10,
    SERIAL_EVENT_TX_FULL = 0x20,
    SERIAL_EVENT_RX_FULL = 0x40,
    SERIAL_OUTPUT_QUEUE = 2048     // bytes waiting for a device that takes no more
};

// The device under the port.
struct serial_device {
    int32_t (*open)(const char *path, int32_t rate);   // 1 open
    void (*close)();
    int32_t (*is_open)();
    int32_t (*write)(uint8_t byte, int64_t timeout_us); // 1 written
    int32_t (*read)();                                  // 0-255, or SERIAL_NO_BYTE
    void (*wait)(int64_t timeout_us);                   // until a byte may be read
    int32_t (*carrier)();                               // 1 present
    void (*flush)();
    int64_t (*clock_us)();                              // the line's clock
};
// The device in use; serial_device_termios until changed.
extern const serial_device *serial_device_current;
extern const serial_device serial_device_termios;
// Puts a device in place (null: the termios port again).
void serial_device_set(const serial_device *device);

// The line's clock in ticks of 1/200 s.
int32_t serial_ticks();

// The device path of COM(port + 1) into path (always terminated); 0 when
// the port index is outside 0-3.
int32_t serial_device_path(int32_t port, char *path, int32_t size);

// Opens COM(port + 1) raw 8N1 at the table rate (a device that takes no
// such rate gets the next lower), closing any port open. An index outside
// its table is ignored (the port stays closed). No failure is reported: a
// port that did not open reads nothing and writes nothing.
void serial_open(int32_t port, int32_t baud, int32_t connection, int32_t irq);
void serial_close();
int32_t serial_is_open();
// Writes one byte without waiting: a byte the device cannot take now waits
// in the output queue (SERIAL_OUTPUT_QUEUE bytes; beyond it bytes are
// dropped) and leaves at the port's next use.
void serial_write_byte(uint8_t byte);
// Writes the bytes of a zero-ended text one at a time.
void serial_write_block(const char *text);
// A waiting byte as 0-255, or SERIAL_NO_BYTE at once.
int32_t serial_read_byte();
// Waits at most ticks for a byte to arrive (the polling pause of a waiter
// that must not yield).
void serial_wait_byte(int32_t ticks);
// MODEM: the carrier (DCD; a pseudo-terminal's far end present); DIRECT: 1.
int32_t serial_carrier();
// The port's event mask: the program sets no mask, so it is always 0.
int32_t serial_events();
// 1 when the output queue has not moved for longer than the write time-out:
// the far end takes nothing (a link that is lost).
int32_t serial_output_stalled();
// Drops the bytes waiting in both directions.
void serial_flush();
void serial_reset_counters();
void serial_clear_error();
// How long the output may stand still before it counts as stalled, in
// ticks (the link's time-out).
void serial_set_write_timeout(int32_t ticks);
