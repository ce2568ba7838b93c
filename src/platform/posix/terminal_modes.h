#pragma once
#include <string>
#include <string_view>

namespace zarvell::platform::posix {

// The terminal as the program found it and as the program runs it, kept in
// one record that the signal handlers can reach: every way the process ends or
// stops gives the terminal back from here. The functions marked so are
// async-signal-safe.

// Notes the modes of a terminal once per device (fd: not a terminal or -1:
// nothing) and works out its raw input mode. Called at start, before any
// handler is installed.
void note_terminal(int fd);
// The descriptor the display writes to, for the bytes that give the screen
// back; -1 for none.
void note_display_fd(int fd);

// Puts the noted terminals in raw input mode and holds them. Keys already
// typed keep their meaning and order: nothing is flushed, and what keys_fd
// holds readable (a cooked terminal: its complete lines) is read first and
// returned as typed (an Enter the terminal made LF is CR again); a line still
// being typed stays, and reads as typed in raw mode.
std::string take_terminal(int keys_fd);
// The normal end: gives the noted modes back, and the cursor when the display
// left it hidden or shaped, then forgets them. Safe to call again.
void release_terminal();

// Async-signal-safe. Gives the noted modes back and resets the screen
// (scroll region, cursor shape, cursor shown), still holding the terminal so
// that `retake_terminal` can take it again after a stop. The screen's bytes
// never block: a terminal that takes none loses them, and the end goes on.
// A controlling terminal whose foreground is another job (the game stopped,
// or run in the background) is the shell's: it was given back at the stop,
// and is left as it is, so that a SIGTERM to a stopped game ends it.
void give_terminal_back_from_signal();
// Async-signal-safe. Takes a held terminal again: raw mode, the rows the
// display owns, and the cursor where and as the display last set it. In the
// background the terminal stops the game at its raw mode (SIGTTOU) until fg.
void retake_terminal();

// What the display did last, so a signal knows what to give back and take
// again. shape: the DECSCUSR number, 0 for the terminal's default.
void note_display_used();
void note_cursor(bool hidden, int shape);
// The bytes that give the screen back (the display's cursor as found, the
// rows it owns cleared), written at an end, by a signal or the normal one.
// Kept for the handlers without anything they would have to build.
void note_hand_back(std::string_view bytes);
// The bytes that show the screen again (the rows the display owns, the
// cursor's place), written when the terminal is taken again after a stop if
// its size is still the one they were made for (columns, rows; 0: unknown);
// a terminal resized meanwhile counts as resized instead.
void note_take_back(std::string_view bytes, int columns, int rows);

// How many times `retake_terminal` took the terminal again.
int resumes();
// Async-signal-safe. The terminal's size changed; and how many times it did.
void note_resized();
int resizes();

// The cursor position reports asked on fd (the terminal's input) that have
// not come yet. Every end, a signal's too, waits for them a little and drops
// them, so that none reaches the shell as typed text.
void note_answers_outstanding(int fd, int count);

}  // namespace zarvell::platform::posix
