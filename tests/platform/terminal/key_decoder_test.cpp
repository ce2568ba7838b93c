#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvell::platform::terminal {
namespace {

std::vector<Key> decode(KeyDecoder& d, const std::string& bytes, bool then_timeout = false,
                        Encoding encoding = Encoding::utf8) {
    for (const char c : bytes) d.feed(static_cast<std::uint8_t>(c), encoding);
    if (then_timeout) d.timeout();
    std::vector<Key> keys;
    while (d.has_key()) keys.push_back(d.take_key());
    return keys;
}

std::vector<Key> decode(const std::string& bytes, bool then_timeout = false) {
    KeyDecoder d;
    return decode(d, bytes, then_timeout);
}

Key ext(std::uint8_t scan) { return {0, scan}; }

struct Case {
    const char* family;
    std::string bytes;
    Key key;
};

// Every key of the editor's table, as each terminal family sends it.
const Case cases[] = {
    // xterm, normal and application cursor keys (tmux and screen send the same)
    {"xterm", "\x1b[A", ext(0x48)}, {"xterm", "\x1b[B", ext(0x50)},
    {"xterm", "\x1b[C", ext(0x4D)}, {"xterm", "\x1b[D", ext(0x4B)},
    {"xterm", "\x1b[H", ext(0x47)}, {"xterm", "\x1b[F", ext(0x4F)},
    {"xterm", "\x1bOA", ext(0x48)}, {"xterm", "\x1bOB", ext(0x50)},
    {"xterm", "\x1bOC", ext(0x4D)}, {"xterm", "\x1bOD", ext(0x4B)},
    {"xterm", "\x1bOH", ext(0x47)}, {"xterm", "\x1bOF", ext(0x4F)},
    {"xterm", "\x1bOP", ext(0x3B)}, {"xterm", "\x1bOQ", ext(0x3C)},
    {"xterm", "\x1bOR", ext(0x3D)}, {"xterm", "\x1bOS", ext(0x3E)},
    {"xterm", "\x1b[Z", ext(0x0F)},
    // xterm modifier forms
    {"xterm", "\x1b[1;5D", ext(0x73)}, {"xterm", "\x1b[1;5C", ext(0x74)},
    {"xterm", "\x1b[1;5F", ext(0x75)}, {"xterm", "\x1b[1;5H", ext(0x77)},
    {"xterm", "\x1b[1;5A", ext(0x8D)}, {"xterm", "\x1b[1;5B", ext(0x91)},
    {"xterm", "\x1b[6;5~", ext(0x76)}, {"xterm", "\x1b[5;5~", ext(0x84)},
    {"xterm", "\x1b[3;5~", ext(0x93)}, {"xterm", "\x1b[2;5~", ext(0x92)},
    {"xterm", "\x1b[1;2D", ext(0x4B)}, {"xterm", "\x1b[1;3D", ext(0x9B)},
    {"xterm", "\x1b[1;6D", ext(0x73)}, {"xterm", "\x1b[1;7D", ext(0x9B)},
    {"xterm", "\x1b[1;9D", ext(0x9B)},
    {"xterm", "\x1b[1;5P", ext(0x5E)}, {"xterm", "\x1b[1;2Q", ext(0x55)},
    {"xterm", "\x1b[1;3S", ext(0x6B)}, {"xterm", "\x1b[15;5~", ext(0x62)},
    {"xterm", "\x1b[24;2~", ext(0x88)}, {"xterm", "\x1b[23;3~", ext(0x8B)},
    {"xterm", "\x1bO5P", ext(0x5E)}, {"xterm", "\x1bO1;2R", ext(0x56)},
    {"xterm", "\x1b[1;5E", ext(0x8F)},
    // the keypad in application mode
    {"keypad", "\x1bOM", {13, 0}}, {"keypad", "\x1bOp", {'0', 0}},
    {"keypad", "\x1bOy", {'9', 0}}, {"keypad", "\x1bOk", {'+', 0}},
    {"keypad", "\x1bOn", {'.', 0}},
    // VT220 (and xterm's editing keypad, tmux, screen)
    {"vt220", "\x1b[1~", ext(0x47)}, {"vt220", "\x1b[7~", ext(0x47)},
    {"vt220", "\x1b[4~", ext(0x4F)}, {"vt220", "\x1b[8~", ext(0x4F)},
    {"vt220", "\x1b[2~", ext(0x52)}, {"vt220", "\x1b[3~", ext(0x53)},
    {"vt220", "\x1b[5~", ext(0x49)}, {"vt220", "\x1b[6~", ext(0x51)},
    {"vt220", "\x1b[11~", ext(0x3B)}, {"vt220", "\x1b[12~", ext(0x3C)},
    {"vt220", "\x1b[13~", ext(0x3D)}, {"vt220", "\x1b[14~", ext(0x3E)},
    {"vt220", "\x1b[15~", ext(0x3F)}, {"vt220", "\x1b[17~", ext(0x40)},
    {"vt220", "\x1b[18~", ext(0x41)}, {"vt220", "\x1b[19~", ext(0x42)},
    {"vt220", "\x1b[20~", ext(0x43)}, {"vt220", "\x1b[21~", ext(0x44)},
    {"vt220", "\x1b[23~", ext(0x85)}, {"vt220", "\x1b[24~", ext(0x86)},
    // rxvt
    {"rxvt", "\x1bOd", ext(0x73)}, {"rxvt", "\x1bOc", ext(0x74)},
    {"rxvt", "\x1bOa", ext(0x8D)}, {"rxvt", "\x1bOb", ext(0x91)},
    {"rxvt", "\x1b[d", ext(0x4B)}, {"rxvt", "\x1b[a", ext(0x48)},
    {"rxvt", "\x1b[7^", ext(0x77)}, {"rxvt", "\x1b[8^", ext(0x75)},
    {"rxvt", "\x1b[6^", ext(0x76)}, {"rxvt", "\x1b[5^", ext(0x84)},
    {"rxvt", "\x1b[3^", ext(0x93)}, {"rxvt", "\x1b[2$", ext(0x52)},
    {"rxvt", "\x1b[3$", ext(0x53)}, {"rxvt", "\x1b[11^", ext(0x5E)},
    {"rxvt", "\x1b[25~", ext(0x56)}, {"rxvt", "\x1b[34~", ext(0x5D)},
    {"rxvt", "\x1b[24$", ext(0x88)}, {"rxvt", "\x1b[12@", ext(0x5F)},
    // the Linux console
    {"linux", "\x1b[[A", ext(0x3B)}, {"linux", "\x1b[[B", ext(0x3C)},
    {"linux", "\x1b[[C", ext(0x3D)}, {"linux", "\x1b[[D", ext(0x3E)},
    {"linux", "\x1b[[E", ext(0x3F)},
    // characters, and the control codes that are keys of their own
    {"char", "a", {'a', 0}}, {"char", "~", {'~', 0}}, {"char", "\r", {13, 0}},
    {"char", "\n", {10, 0}}, {"char", "\t", {9, 0}}, {"char", "\x03", {3, 0}},
    {"char", "\x08", {8, 0}}, {"char", "\x1c", {28, 0}}, {"char", "\x1d", {29, 0}},
    {"char", std::string(1, '\0'), ext(0x03)},
    // typed UTF-8, mapped back to the code page
    {"utf8", "\xc3\xa9", {0x82, 0}}, {"utf8", "\xc3\x87", {0x80, 0}},
    {"utf8", "\xe2\x96\x88", {0xDB, 0}}, {"utf8", "\xe2\x98\xba", {0x01, 0}},
    {"utf8", "\xc2\xa0", {0xFF, 0}}, {"utf8", "\xce\xb1", {0xE0, 0}},
    {"utf8", "\xe2\x82\xac", UNKNOWN_KEY},      // the euro sign is not in the code page
    {"utf8", "\xf0\x9f\x98\x80", UNKNOWN_KEY},  // nor is an emoji
    {"utf8", "\xe0\x80\xaf", UNKNOWN_KEY},      // an overlong form
    {"utf8", "\xed\xa0\x80", UNKNOWN_KEY},      // a surrogate
};

TEST(KeyDecoder, EveryTerminalFamilySequenceGivesItsKey) {
    for (const Case& c : cases) {
        const std::vector<Key> keys = decode(c.bytes);
        ASSERT_EQ(keys.size(), 1u) << c.family << " " << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(keys[0], c.key) << c.family << " " << ::testing::PrintToString(c.bytes) << " gave "
                                  << int(keys[0].code) << ":" << int(keys[0].scan);
    }
}

TEST(KeyDecoder, LoneEscIsToldFromASequenceByTheTimeout) {
    KeyDecoder d;
    EXPECT_TRUE(decode(d, "\x1b").empty());
    EXPECT_TRUE(d.incomplete());
    EXPECT_EQ(decode(d, "", true), (std::vector<Key>{{27, 0}}));
    EXPECT_FALSE(d.incomplete());
    // The same byte followed at once by the rest is one key.
    EXPECT_EQ(decode(d, "\x1b[D"), (std::vector<Key>{ext(0x4B)}));
    // Two Esc presses are two Esc keys; Esc before a sequence stays Esc.
    EXPECT_EQ(decode(d, "\x1b\x1b", true), (std::vector<Key>{{27, 0}, {27, 0}}));
    EXPECT_EQ(decode(d, "\x1b\x1b[C"), (std::vector<Key>{{27, 0}, ext(0x4D)}));
    // A timeout with nothing begun gives nothing.
    EXPECT_TRUE(decode(d, "", true).empty());
}

// No key is Alt with another: Esc typed just before a key (typed ahead, or
// within the wait for a sequence) is Esc, then that key.
TEST(KeyDecoder, EscBeforeAByteThatStartsNoSequenceIsEscThenTheKey) {
    const Key esc{27, 0};
    const struct {
        std::string bytes;
        std::vector<Key> keys;
    } esc_cases[] = {
        {"\x1b" "5\r", {esc, {'5', 0}, {13, 0}}},
        {"\x1bq", {esc, {'q', 0}}},
        {"\x1b" "A", {esc, {'A', 0}}},
        {"\x1b\r", {esc, {13, 0}}},
        {"\x1b,", {esc, {',', 0}}},
        {"\x1b\x7f", {esc, {8, 0}}},
        {"\x1b\xc3\xa9", {esc, {0x82, 0}}},
        {"\x1b\x1b" "5", {esc, esc, {'5', 0}}},
        {"\x1b\x1b\x1b[A", {esc, esc, ext(0x48)}},
    };
    for (const auto& c : esc_cases) EXPECT_EQ(decode(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
    // ESC [ and ESC O that nothing follows in time: Esc, then the character.
    EXPECT_EQ(decode("\x1bO", true), (std::vector<Key>{esc, {'O', 0}}));
    EXPECT_EQ(decode("\x1b[", true), (std::vector<Key>{esc, {'[', 0}}));
}

TEST(KeyDecoder, UnknownOrCutSequencesAreOneBellKeyNeverTypedCharacters) {
    const std::vector<Key> one_unknown{UNKNOWN_KEY};
    EXPECT_EQ(decode("\x1b[99~"), one_unknown);
    EXPECT_EQ(decode("\x1b[1;5X"), one_unknown);
    EXPECT_EQ(decode("\x1b[<0;12;5M"), one_unknown);  // a mouse report
    EXPECT_EQ(decode("\x1b[200~"), one_unknown);      // a bracketed paste mark
    EXPECT_EQ(decode("\x1b[12;99~"), one_unknown);
    EXPECT_EQ(decode("\x1bOz"), one_unknown);
    EXPECT_EQ(decode("\x1b[" + std::string(100, '1') + "~"), one_unknown);
    // A sequence cut short by the timeout.
    EXPECT_EQ(decode("\x1b[1;5", true), one_unknown);
    // A sequence broken by a control byte: one bell key, then the byte.
    EXPECT_EQ(decode("\x1b[1\r"), (std::vector<Key>{UNKNOWN_KEY, {13, 0}}));
    // A sequence broken by the start of the next.
    EXPECT_EQ(decode("\x1b[1\x1b[A"), (std::vector<Key>{UNKNOWN_KEY, ext(0x48)}));
}

TEST(KeyDecoder, BrokenUtf8IsOneBellKeyAndTheNextByteCounts) {
    EXPECT_EQ(decode("\xc3" "a"), (std::vector<Key>{UNKNOWN_KEY, {'a', 0}}));
    EXPECT_EQ(decode("\x80"), (std::vector<Key>{UNKNOWN_KEY}));
    EXPECT_EQ(decode("\xff"), (std::vector<Key>{UNKNOWN_KEY}));
    EXPECT_EQ(decode("\xe2\x96", true), (std::vector<Key>{UNKNOWN_KEY}));
    EXPECT_EQ(decode("\xc3\xa9\xc3\xa9"), (std::vector<Key>{{0x82, 0}, {0x82, 0}}));
}

TEST(KeyDecoder, OnALatin1TerminalEveryByteAboveAsciiIsOneTypedCharacter) {
    KeyDecoder d;
    const Encoding latin1 = Encoding::latin1;
    EXPECT_EQ(decode(d, "1\xe9" "2", false, latin1), (std::vector<Key>{{'1', 0}, {0x82, 0}, {'2', 0}}));
    // UTF-8 is two characters there; a byte without a glyph is typed as itself.
    EXPECT_EQ(decode(d, "\xc3\xa9\xa4\x80", false, latin1), (std::vector<Key>{{0xC3, 0}, {0xA9, 0}, {0xA4, 0}, {0x80, 0}}));
    // Sequences are the same.
    EXPECT_EQ(decode(d, "\x1b[D", false, latin1), (std::vector<Key>{ext(0x4B)}));
}

TEST(KeyDecoder, TheEraseCharacterIsBackspaceAnd127IsDelOtherwise) {
    KeyDecoder erase_127(127);
    EXPECT_EQ(decode(erase_127, "\x7f\x08"), (std::vector<Key>{{8, 0}, {8, 0}}));
    KeyDecoder erase_8(8);
    EXPECT_EQ(decode(erase_8, "\x7f\x08"), (std::vector<Key>{{127, 0}, {8, 0}}));
    // With the erase character disabled (stty erase undef: 0 here), Ctrl-@
    // stays the key that rings the bell.
    KeyDecoder no_erase(0);
    EXPECT_EQ(decode(no_erase, std::string("\x7f\0", 2)), (std::vector<Key>{{127, 0}, {0, 0x03}}));
    // The Delete key is Del whatever the erase character.
    EXPECT_EQ(decode(erase_127, "\x1b[3~"), (std::vector<Key>{ext(0x53)}));
}

TEST(KeyDecoder, ResetForgetsBegunSequencesAndKeys) {
    KeyDecoder d;
    decode(d, "");
    decode(d, "a\x1b[");
    d.reset();
    EXPECT_FALSE(d.has_key());
    EXPECT_FALSE(d.incomplete());
    EXPECT_EQ(decode(d, "A"), (std::vector<Key>{{'A', 0}}));
}

}  // namespace
}  // namespace zarvell::platform::terminal
