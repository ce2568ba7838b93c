// The number text of every one of the 2^32 Single bit patterns, hashed in
// 256 blocks of 2^24 patterns, so that builds for different machines can be
// compared block by block (bench/all_single_texts.sh runs it on several).
// Not a benchmark and not a test: a run takes minutes natively and far
// longer under an emulator.
//
//   all_single_texts FIRST LAST     the hash of each block FIRST..LAST (0..255)
//   all_single_texts dump BLOCK     every pattern of a block with its text
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numbers/number_text.h"

namespace {

constexpr std::uint64_t BLOCK = std::uint64_t{1} << 24;

float single_of(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// FNV-1a over each text and a line break.
std::uint64_t block_hash(std::uint64_t block) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (std::uint64_t bits = block * BLOCK; bits < (block + 1) * BLOCK; ++bits) {
        const std::string text = zarvell::format_single(single_of(static_cast<std::uint32_t>(bits))) + "\n";
        for (const char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3u;
        }
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
        const std::uint64_t block = std::strtoull(argv[2], nullptr, 10);
        for (std::uint64_t bits = block * BLOCK; bits < (block + 1) * BLOCK; ++bits) {
            const auto b = static_cast<std::uint32_t>(bits);
            std::printf("%08x %s\n", static_cast<unsigned>(b), zarvell::format_single(single_of(b)).c_str());
        }
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: all_single_texts FIRST LAST | all_single_texts dump BLOCK\n", stderr);
        return 2;
    }
    const std::uint64_t first = std::strtoull(argv[1], nullptr, 10), last = std::strtoull(argv[2], nullptr, 10);
    for (std::uint64_t block = first; block <= last && block < 256; ++block) {
        std::printf("%3u %016llx\n", static_cast<unsigned>(block), static_cast<unsigned long long>(block_hash(block)));
        std::fflush(stdout);
    }
    return 0;
}
