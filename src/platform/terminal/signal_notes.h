#pragma once
#include <string_view>

#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// What a device must know to write to the terminal by itself, from a signal
// handler, when the program ends or stops without the display: a tty does;
// a terminal in a web page is only ever written by the display, and has none.
class SignalNotes {
public:
    virtual ~SignalNotes() = default;

    // The cursor as the display left it (shape: the DECSCUSR number), to set
    // it again after a stop.
    virtual void note_cursor(bool hidden, int shape) = 0;
    // The bytes that give the screen back as the program found it (cursor
    // shape and visibility, rows it owns), written at an end by a signal.
    virtual void note_hand_back(std::string_view bytes) = 0;
    // The bytes that show again what the program keeps on the screen (the
    // rows it owns, the cursor's place), written when the terminal is taken
    // again after a stop, for a terminal of the size they were made for: one
    // resized meanwhile gets none of them, and the change is seen as a
    // resize, which the display follows by itself.
    virtual void note_take_back(std::string_view bytes, TerminalSize made_for) = 0;
    // How many times the terminal was given back and taken again (the
    // program was stopped and resumed), and how many times its size changed:
    // each time, its cursor moved where the display did not move it.
    virtual int resumes() = 0;
    virtual int resizes() = 0;
    // How many answers the terminal was asked for and has not given yet, so
    // that an end waits for them briefly and drops them, rather than leave
    // them to whoever reads the terminal next.
    virtual void note_answers_outstanding(int count) = 0;
};

}  // namespace zarvell::platform::terminal
