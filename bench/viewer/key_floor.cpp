// The least a viewer can do for a key: read it and write a line's worth of
// bytes. Timed next to docview and less, it shows what the pseudo-terminal
// and the scheduler's wake-ups cost before any program does any work. Esc
// and Delete, which leave the viewers' search prompts, write nothing.
//
//   key_floor

#include <termios.h>
#include <unistd.h>

int main() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0)
        return 1;
    cfmakeraw(&modes);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0)
        return 1;
    constexpr char ready[] = "ready\r\n";
    constexpr char line[] = "\r\n  A line of sixty bytes, as a viewer writes for a line.   ";
    static_assert(sizeof line - 1 == 60);
    if (write(STDOUT_FILENO, ready, sizeof ready - 1) < 0)
        return 1;
    unsigned char key = 0;
    while (read(STDIN_FILENO, &key, 1) == 1)
        if (key != 0x1b && key != 0x7f && write(STDOUT_FILENO, line, sizeof line - 1) < 0)
            return 1;
    return 0;
}
