// Feeds terminal bytes to the key decoder, with the wait for the rest of a
// sequence running out now and then. Checks the form of every key, that a
// timeout leaves nothing begun, and that bytes without UTF-8, and without
// an Esc that a sequence's '[' or 'O' follows, are keys one for one (Esc
// before any other byte is Esc, then that key: no key is Alt with another).
// Longest input: 256 bytes.
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "platform/code_page_437.h"
#include "platform/terminal/key_decoder.h"

namespace {

using zarvell::fuzz::require;
using zarvell::platform::Key;
using zarvell::platform::terminal::Encoding;
using zarvell::platform::terminal::KeyDecoder;

constexpr std::uint8_t ESC = 27;

void take_keys(KeyDecoder& decoder, std::vector<Key>& keys) {
    while (decoder.has_key()) {
        const Key key = decoder.take_key();
        require(key.code == 0 || key.scan == 0, "a key is a character or a scan code, not both");
        keys.push_back(key);
    }
}

// What a byte that starts nothing is as a key; Esc among them, and on an
// ISO-8859-1 terminal every byte above ASCII.
Key plain_key(std::uint8_t byte, std::uint8_t erase, bool utf8) {
    if (byte == ESC) return {ESC, 0};
    if (byte >= 0x80 && !utf8) return {zarvell::platform::cp437_of_latin1(byte), 0};
    if (erase != 0 && byte == erase) return {8, 0};
    if (byte == 0) return {0, 0x03};
    return {byte, 0};
}

}  // namespace

// The first byte is the terminal's erase character, the second how many bytes
// come between timeouts (0: one at the end only) in its low 7 bits, and in its
// top bit an ISO-8859-1 terminal; the rest is fed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t erase = data[0];
    const std::size_t every = data[1] & 0x7F;
    const bool utf8 = (data[1] & 0x80) == 0;
    const Encoding encoding = utf8 ? Encoding::utf8 : Encoding::latin1;
    KeyDecoder decoder(erase);
    std::vector<Key> keys;
    std::size_t fed = 0;
    std::size_t timeouts = 0;
    bool plain = true;
    for (std::size_t i = 2; i < size; ++i) {
        decoder.feed(data[i], encoding);
        ++fed;
        const bool starts_sequence = data[i] == ESC && i + 1 < size && (data[i + 1] == '[' || data[i + 1] == 'O');
        plain = plain && !starts_sequence && (data[i] < 0x80 || !utf8);
        take_keys(decoder, keys);
        if (every != 0 && fed % every == 0) {
            decoder.timeout();
            ++timeouts;
            require(!decoder.incomplete(), "a timeout completes what was begun");
            take_keys(decoder, keys);
        }
    }
    decoder.timeout();
    ++timeouts;
    require(!decoder.incomplete(), "a timeout completes what was begun");
    take_keys(decoder, keys);
    // A byte gives at most the key it ends and a key of its own; a timeout
    // after ESC [ or ESC O gives two for those two bytes.
    require(keys.size() <= 2 * fed + timeouts, "no more keys than bytes and timeouts can make");
    if (plain) {
        require(keys.size() == fed, "plain bytes are one key each");
        for (std::size_t i = 0; i < fed; ++i)
            require(keys[i] == plain_key(data[i + 2], erase, utf8), "a plain byte is its own key");
    }
    decoder.reset();
    require(!decoder.incomplete() && !decoder.has_key(), "reset forgets everything");
    return 0;
}
