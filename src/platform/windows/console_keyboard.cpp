/*
 * Turns the console's input records into a queue of keys and hands them out one at a time.
 * take_events drains the input buffer into keys_ by way of key_of_event; key_waiting and read_key
 * both call it, but only read_key waits. read_key answers a break first, then a size change, then
 * queued keys, and reports the console gone once the queue is empty. Once set, gone_ stays set.
 */
#include "platform/windows/console_keyboard.h"

#include <array>
#include <utility>

#include "platform/windows/break_signal.h"
#include "platform/windows/console_key.h"

namespace zarvell::platform::windows {

namespace {

// The translation names the system's numbers itself, so that it builds
// anywhere; here they are held against the system's header.
static_assert(vk::CANCEL == VK_CANCEL && vk::SHIFT == VK_SHIFT && vk::CONTROL == VK_CONTROL && vk::MENU == VK_MENU);
static_assert(vk::CAPITAL == VK_CAPITAL && vk::NUMLOCK == VK_NUMLOCK && vk::SCROLL == VK_SCROLL);
static_assert(vk::LWIN == VK_LWIN && vk::RWIN == VK_RWIN && vk::PAUSE == VK_PAUSE);
static_assert(vk::PRIOR == VK_PRIOR && vk::NEXT == VK_NEXT && vk::END == VK_END && vk::HOME == VK_HOME);
static_assert(vk::LEFT == VK_LEFT && vk::UP == VK_UP && vk::RIGHT == VK_RIGHT && vk::DOWN == VK_DOWN);
static_assert(vk::INSERT == VK_INSERT && vk::DELETE_KEY == VK_DELETE && vk::F1 == VK_F1 && vk::F12 == VK_F12);
static_assert(modifier::RIGHT_ALT == RIGHT_ALT_PRESSED && modifier::LEFT_ALT == LEFT_ALT_PRESSED);
static_assert(modifier::RIGHT_CTRL == RIGHT_CTRL_PRESSED && modifier::LEFT_CTRL == LEFT_CTRL_PRESSED);
static_assert(modifier::SHIFT == SHIFT_PRESSED);

ConsoleKeyEvent plain(const KEY_EVENT_RECORD& k) {
    return {k.bKeyDown != 0, k.wVirtualKeyCode, k.wVirtualScanCode, static_cast<char16_t>(k.uChar.UnicodeChar),
            k.dwControlKeyState};
}

}  // namespace

// With no input handle the keyboard starts as gone, so no console call is made on the invalid
// handle and read_key returns without waiting.
ConsoleKeyboard::ConsoleKeyboard(HANDLE input, ConsoleDisplay* screen)
    : input_(input), screen_(screen), gone_(input == INVALID_HANDLE_VALUE) {}

bool ConsoleKeyboard::take_events() {
    for (;;) {
        DWORD waiting = 0;
        // ReadConsoleInputW waits on an empty buffer, so the count is asked for before each read.
        // With 100 records there, the loop reads 64, then 36, and ends at a count of 0.
        if (GetNumberOfConsoleInputEvents(input_, &waiting) == 0) return false;
        if (waiting == 0) return true;
        std::array<INPUT_RECORD, 64> records{};
        DWORD read = 0;
        if (ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &read) == 0) return false;
        for (DWORD i = 0; i < read; ++i) {
            if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT && screen_ != nullptr) {
                screen_->note_size_event();
                size_changed_ = true;
            }
            // Mouse, focus, menu and size events are no keys.
            if (records[i].EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
            // A held key repeats as one event with a count.
            for (WORD n = 0; n < (k.wRepeatCount == 0 ? 1 : k.wRepeatCount); ++n) {
                // A release or a lone modifier gives no key and queues nothing. A repeat count of
                // 0 is taken as 1.
                if (const auto key = key_of_event(plain(k), pending_high_)) keys_.push_back(*key);
            }
        }
    }
}

bool ConsoleKeyboard::key_waiting() {
    if (!keys_.empty()) return true;
    if (gone_) return false;
    if (!take_events()) gone_ = true;
    return !keys_.empty();
}

KeyRead ConsoleKeyboard::read_key() {
    for (;;) {
        if (take_break_request()) return {KeyStatus::brk, {}};
        // Once for each change: the display keeps it until it is taken.
        if (std::exchange(size_changed_, false)) return {KeyStatus::screen_changed, {}};
        if (!keys_.empty()) {
            const Key key = keys_.front();
            keys_.pop_front();
            return {KeyStatus::key, key};
        }
        if (gone_) return {KeyStatus::gone, {}};
        const HANDLE brk = break_event();
        const HANDLE waits[2] = {input_, brk};
        // When both are signalled the input's index is returned, yet the break still goes first,
        // as the top of the loop asks for it before the queue.
        const DWORD woke = WaitForMultipleObjects(brk != nullptr ? 2 : 1, waits, FALSE, INFINITE);
        // A failure does not return here: the next round still hands out keys queued before it.
        if (woke == WAIT_FAILED) gone_ = true;
        else if (woke == WAIT_OBJECT_0 && !take_events()) gone_ = true;
    }
}

void ConsoleKeyboard::flush_keys() {
    // A size change already noted outlives the flush and is reported by a later read_key.
    keys_.clear();
    pending_high_ = 0;
    if (!gone_) FlushConsoleInputBuffer(input_);
}

}  // namespace zarvell::platform::windows
