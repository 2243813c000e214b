// A pseudo-terminal for the serial test tools: both ends raw, the terminal
// end reached through a link of the given name (made anew). Returns the
// controlling end, non-blocking; any failure ends the tool with status 2,
// its message led by the tool's name.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

inline int pty_link_make(const std::string &name, const char *tool)
{
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        std::fprintf(stderr, "%s: pseudo-terminal: ", tool);
        std::perror(nullptr);
        std::exit(2);
    }
    termios raw {};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    // The terminal end in raw mode too, before anyone opens it.
    const char *slave = ptsname(fd);
    int s = open(slave, O_RDWR | O_NOCTTY);
    if (s >= 0) {
        termios t {};
        tcgetattr(s, &t);
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
        close(s);
    }
    unlink(name.c_str());
    if (symlink(slave, name.c_str()) != 0) {
        std::fprintf(stderr, "%s: link: ", tool);
        std::perror(nullptr);
        std::exit(2);
    }
    return fd;
}
