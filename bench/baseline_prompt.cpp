// The least a program must do to show the game's first prompt: write its
// three lines in one request, then wait for the end of its input.
#include <unistd.h>

int main() {
    static const char text[] = "zarvell\r\nmoney: $ 5000 \r\nenter amount of tickets? ";
    if (write(1, text, sizeof text - 1) < 0) return 1;
    char c;
    while (read(0, &c, 1) > 0) {
    }
    return 0;
}
