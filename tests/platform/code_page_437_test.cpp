#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

namespace zarvell::platform {
namespace {

TEST(CodePage437, EveryCodeHasItsOwnGlyphAndMapsBack) {
    std::set<char32_t> seen;
    // Code 0 shows as a blank, so it cannot map back; every other code can.
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = unicode_of_cp437(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << code << " used twice";
        EXPECT_EQ(cp437_of_unicode(glyph), code) << code;
    }
    EXPECT_EQ(unicode_of_cp437(0), U' ');
}

TEST(CodePage437, KnownGlyphs) {
    const struct {
        std::uint8_t code;
        char32_t glyph;
    } known[] = {{1, 0x263A}, {13, 0x266A}, {32, ' '}, {'A', 'A'}, {127, 0x2302}, {0x80, 0xC7},
                 {0x82, 0xE9}, {0x9E, 0x20A7}, {0xB0, 0x2591}, {0xDB, 0x2588}, {0xE1, 0xDF},
                 {0xE6, 0xB5}, {0xFB, 0x221A}, {0xFF, 0xA0}};
    for (const auto& k : known) EXPECT_EQ(unicode_of_cp437(k.code), k.glyph) << int(k.code);
}

TEST(CodePage437, AsciiMapsToItselfAndOthersAreMissing) {
    for (char32_t c = 0; c < 0x80; ++c) EXPECT_EQ(cp437_of_unicode(c), c);
    EXPECT_FALSE(cp437_of_unicode(0x20AC));  // the euro sign
    EXPECT_FALSE(cp437_of_unicode(0xE8 + 0x100));
    EXPECT_FALSE(cp437_of_unicode(0x1F600));
}

// One table both ways: what is written to an ISO-8859-1 terminal comes back
// as the same code when typed, and a typed byte is written back as itself.
TEST(CodePage437, Latin1BothWaysThroughTheOneTable) {
    int written = 0;
    for (int code = 1; code < 256; ++code) {
        const auto byte = latin1_of_cp437(static_cast<std::uint8_t>(code));
        if (!byte) continue;
        ++written;
        EXPECT_EQ(*byte, unicode_of_cp437(static_cast<std::uint8_t>(code))) << code;
        EXPECT_EQ(cp437_of_latin1(*byte), code) << code;
    }
    EXPECT_EQ(written, 95 + 2 + 53);  // ASCII, the signs of 20 and 21, and 53 above ASCII
    EXPECT_EQ(latin1_of_cp437(0x82), 0xE9);  // e acute
    EXPECT_EQ(latin1_of_cp437(0xFF), 0xA0);  // the no-break space
    EXPECT_FALSE(latin1_of_cp437(0xDB));     // the full block
    EXPECT_FALSE(latin1_of_cp437(1));
    EXPECT_EQ(cp437_of_latin1(0xE9), 0x82);
    EXPECT_EQ(cp437_of_latin1(0xB6), 20);  // the pilcrow
    // Bytes whose glyph the code page lacks are typed as the code of that number.
    EXPECT_EQ(cp437_of_latin1(0xA4), 0xA4);
    EXPECT_EQ(cp437_of_latin1(0xC0), 0xC0);
    EXPECT_EQ(cp437_of_latin1(0x85), 0x85);
}

TEST(CodePage437, Utf8Encoding) {
    std::string s;
    append_utf8(s, U'A');
    append_utf8(s, 0xE9);
    append_utf8(s, 0x2588);
    append_utf8(s, 0x1F600);
    EXPECT_EQ(s, "A\xc3\xa9\xe2\x96\x88\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace zarvell::platform
