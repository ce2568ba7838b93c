/*
 * Turns console key events into the game's keys through key_of_event and compares the result with
 * a table, then with short sequences of events. An empty result means the event is no key, while
 * UNKNOWN_KEY is a key pressed that has no code of its own. The caller owns the pending half of a
 * surrogate pair and hands the same variable to successive calls, so the sequence tests also check
 * what one event leaves behind for the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/keyboard.h"
#include "platform/windows/console_key.h"

namespace zarvell::platform::windows {
namespace {


constexpr std::uint32_t CTRL = modifier::LEFT_CTRL;
constexpr std::uint32_t ALT = modifier::LEFT_ALT;
constexpr std::uint32_t SHIFT = modifier::SHIFT;
// AltGr arrives as right Alt together with left Ctrl, so neither bit alone may decide. With this
// pair 'Q' gives its character '@', while plain Alt with 'A' drops the character and gives the
// scan code 0x1E.
constexpr std::uint32_t ALTGR = modifier::RIGHT_ALT | modifier::LEFT_CTRL;

// The event holds, in order: pressed or released, virtual-key code, scan code, character and
// modifiers. The expected key is a character with scan code 0, or character 0 with a code that can
// depend on the modifiers: Left is 0x4B, with Ctrl 0x73, with Alt 0x9B. A release gives no key,
// except that of Alt when it carries a composed character.
struct EventCase {
    const char* name;
    ConsoleKeyEvent event;
    std::optional<Key> key;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EventCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class ConsoleKeyEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ConsoleKeyEvents, AreTheKeysOfAPcKeyboard) {
    const EventCase& c = GetParam();
    // A fresh variable for each case, so no half of a pair can pass from one row of the table to
    // another.
    char16_t pending = 0;
    EXPECT_EQ(key_of_event(c.event, pending), c.key);
}

// Virtual-key and scan codes as a US keyboard's console gives them.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeyEvents,
    ::testing::Values(
        EventCase{"Letter", {true, 'A', 0x1E, u'a', 0}, Key{'a', 0}},
        EventCase{"Release", {false, 'A', 0x1E, u'a', 0}, std::nullopt},
        EventCase{"Enter", {true, 0x0D, 0x1C, 13, 0}, Key{13, 0}},
        EventCase{"Backspace", {true, 0x08, 0x0E, 8, 0}, Key{8, 0}},
        EventCase{"Esc", {true, 0x1B, 0x01, 27, 0}, Key{27, 0}},
        EventCase{"EscWithoutItsCharacter", {true, vk::ESCAPE, 0x01, 0, 0}, Key{27, 0}},
        EventCase{"EscWithoutItsCharacterOrScanCode", {true, vk::ESCAPE, 0, 0, 0}, Key{27, 0}},
        EventCase{"CtrlC", {true, 'C', 0x2E, 3, CTRL}, Key{3, 0}},
        EventCase{"CtrlRightBracket", {true, 0xDD, 0x1B, 29, CTRL}, Key{29, 0}},
        EventCase{"Left", {true, vk::LEFT, 0x4B, 0, 0}, Key{0, 0x4B}},
        EventCase{"ShiftLeft", {true, vk::LEFT, 0x4B, 0, SHIFT}, Key{0, 0x4B}},
        EventCase{"CtrlLeft", {true, vk::LEFT, 0x4B, 0, CTRL}, Key{0, 0x73}},
        EventCase{"CtrlRight", {true, vk::RIGHT, 0x4D, 0, modifier::RIGHT_CTRL}, Key{0, 0x74}},
        EventCase{"CtrlEnd", {true, vk::END, 0x4F, 0, CTRL}, Key{0, 0x75}},
        EventCase{"CtrlHome", {true, vk::HOME, 0x47, 0, CTRL}, Key{0, 0x77}},
        EventCase{"CtrlPgDn", {true, vk::NEXT, 0x51, 0, CTRL}, Key{0, 0x76}},
        EventCase{"AltLeft", {true, vk::LEFT, 0x4B, 0, ALT}, Key{0, 0x9B}},
        EventCase{"Home", {true, vk::HOME, 0x47, 0, 0}, Key{0, 0x47}},
        EventCase{"Ins", {true, vk::INSERT, 0x52, 0, 0}, Key{0, 0x52}},
        EventCase{"Del", {true, vk::DELETE_KEY, 0x53, 0, 0}, Key{0, 0x53}},
        EventCase{"Up", {true, vk::UP, 0x48, 0, 0}, Key{0, 0x48}},
        EventCase{"F1", {true, vk::F1, 0x3B, 0, 0}, Key{0, 0x3B}},
        EventCase{"ShiftF1", {true, vk::F1, 0x3B, 0, SHIFT}, Key{0, 0x54}},
        EventCase{"F10", {true, vk::F1 + 9, 0x44, 0, 0}, Key{0, 0x44}},
        EventCase{"F11", {true, vk::F1 + 10, 0x57, 0, 0}, Key{0, 0x85}},
        EventCase{"F12", {true, vk::F12, 0x58, 0, 0}, Key{0, 0x86}},
        EventCase{"KeypadDigit", {true, 0x64, 0x4B, u'4', 0}, Key{'4', 0}},
        EventCase{"AltLetter", {true, 'A', 0x1E, u'a', ALT}, Key{0, 0x1E}},
        EventCase{"AltDigit", {true, '1', 0x02, u'1', ALT}, Key{0, 0x78}},
        EventCase{"AltGrTypesItsCharacter", {true, 'Q', 0x10, u'@', ALTGR}, Key{'@', 0}},
        EventCase{"AltGrCodePageCharacter", {true, 0xDB, 0x0C, u'\u00DF', ALTGR}, Key{0xE1, 0}},
        EventCase{"AccentedLetter", {true, 0xBA, 0x1A, u'\u00FC', 0}, Key{0x81, 0}},
        EventCase{"BoxDrawing", {true, 0, 0, u'\u2554', 0}, Key{0xC9, 0}},
        EventCase{"OutsideTheCodePage", {true, 0, 0, u'\u20AC', 0}, UNKNOWN_KEY},
        EventCase{"ComposedWithAltAndKeypad", {false, vk::MENU, 0x38, u'\u00E9', 0}, Key{0x82, 0}},
        EventCase{"AltReleasedAlone", {false, vk::MENU, 0x38, 0, 0}, std::nullopt},
        EventCase{"CtrlAt", {true, '2', 0x03, 0, CTRL}, UNKNOWN_KEY},
        EventCase{"ShiftAlone", {true, vk::SHIFT, 0x2A, 0, SHIFT}, std::nullopt},
        EventCase{"CtrlAlone", {true, vk::CONTROL, 0x1D, 0, CTRL}, std::nullopt},
        EventCase{"CtrlBreakComesAsTheBreakEvent", {true, vk::CANCEL, 0x46, 0, CTRL}, std::nullopt},
        EventCase{"UnknownKey", {true, 0x2C, 0x37, 0, 0}, UNKNOWN_KEY}),
    [](const auto& test) { return std::string(test.param.name); });

// The pairs at the edges of the two halves' ranges: each is one key, and
// the key after it is read as itself.
TEST(ConsoleKeyEvents, ASurrogatePairIsOneUnknownKey) {
    // The first pair is an ordinary one; the other two join the lowest halves, then the highest,
    // so a range check that is off by one at either end fails here.
    const struct {
        char16_t high;
        char16_t low;
    } pairs[] = {{0xD83D, 0xDE00}, {0xD800, 0xDC00}, {0xDBFF, 0xDFFF}};
    for (const auto& pair : pairs) {
        char16_t pending = 0;
        // The first half alone must give no key yet, or the pair would count as two. The unary
        // plus makes the char16_t an int, which the stream can print as a hex number.
        EXPECT_EQ(key_of_event({true, 0, 0, pair.high, 0}, pending), std::nullopt) << std::hex << +pair.high;
        EXPECT_EQ(key_of_event({true, 0, 0, pair.low, 0}, pending), UNKNOWN_KEY) << std::hex << +pair.low;
        // Were the first half still pending after its pair, this plain letter would be taken for
        // part of it.
        EXPECT_EQ(key_of_event({true, 'A', 0x1E, u'a', 0}, pending), (Key{'a', 0}));
    }
}

// A second half without its first is a key all the same, never the start
// of a pair that swallows the next key.
TEST(ConsoleKeyEvents, ALoneSecondHalfIsOneUnknownKey) {
    // Both ends of the range of second halves, each sent with nothing pending.
    for (const char16_t low : {char16_t{0xDC00}, char16_t{0xDFFF}}) {
        char16_t pending = 0;
        EXPECT_EQ(key_of_event({true, 0, 0, low, 0}, pending), UNKNOWN_KEY) << std::hex << +low;
        // The letter must come through whole, which shows that the lone half was not stored in
        // pending.
        EXPECT_EQ(key_of_event({true, 'A', 0x1E, u'a', 0}, pending), (Key{'a', 0}));
    }
}

}  // namespace
}  // namespace zarvell::platform::windows
