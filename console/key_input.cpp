// SPDX-License-Identifier: MIT
#include "console/key_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace vorpelt {

int read_key_without_echo() {
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) == 0) return std::getchar();
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::getchar();
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    const ssize_t got = read(STDIN_FILENO, &key, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? key : EOF;
}

}  // namespace vorpelt
