// Private to the serial port.
#pragma once
#include <cstdint>

// Sets a rate that has no termios constant on the open device; 1 when the
// device took it.
int32_t port_set_free_rate(int fd, int32_t rate);
