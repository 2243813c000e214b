// The rates termios names no constant for (14400, 28800): set through the
// kernel's termios2 with a free rate. Kept apart because the kernel's
// header clashes with the C library's <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "platform/serial/port_internal.h"

int32_t port_set_free_rate(int fd, int32_t rate)
{
    struct termios2 settings {};
    if (ioctl(fd, TCGETS2, &settings) != 0)
        return 0;
    settings.c_cflag &= ~CBAUD;
    settings.c_cflag |= BOTHER;
    settings.c_ispeed = static_cast<speed_t>(rate);
    settings.c_ospeed = static_cast<speed_t>(rate);
    if (ioctl(fd, TCSETS2, &settings) != 0)
        return 0;
    struct termios2 check {};
    if (ioctl(fd, TCGETS2, &check) != 0)
        return 0;
    return check.c_ospeed == static_cast<speed_t>(rate) ? 1 : 0;
}
