#include "numbers/scan_number.h"

#include "numbers/decimal_field.h"
#include "numbers/field_text.h"
#include "numbers/radix_field.h"
#include "runtime/run_time_error.h"

namespace zarvell {
namespace {

bool any_value(const FieldValue&) { return true; }

bool fits_int16(const FieldValue& f) {
    return f.whole && f.int_value && f.value >= -32768.0 && f.value <= 32767.0;
}

bool fits_int32(const FieldValue& f) { return f.whole && f.int_value.has_value(); }

bool fits_currency(const FieldValue& f) { return f.currency_exact; }

// The type characters and what the number must be to carry each. A suffix
// never changes the value.
struct Suffix {
    char character;
    bool (*check)(const FieldValue&);
};

constexpr Suffix SUFFIXES[] = {
    {'!', any_value}, {'#', any_value}, {'%', fits_int16}, {'&', fits_int32}, {'@', fits_currency},
};

const Suffix* find_suffix(int c) {
    for (const Suffix& s : SUFFIXES) {
        if (c == s.character) return &s;
    }
    return nullptr;
}

// Nothing that can start a number: the field reads as a whole 0.
std::size_t empty_number(std::size_t pos, FieldValue& field) {
    field.whole = true;
    field.int_value = 0;
    field.currency_exact = true;
    return pos;
}

// The number goes straight into the result, which its caller reads back at
// once: a copy of a field written piece by piece would stall the processor.
std::size_t read_number(std::string_view text, std::size_t pos, FieldValue& field) {
    const int c = char_at(text, pos);
    if (c == '&') return read_radix(text, pos, field);
    if (begins_decimal(c)) return read_decimal(text, pos, field);
    return empty_number(pos, field);
}

}  // namespace

ScanResult scan_number(std::string_view text, std::size_t pos) {
    const std::size_t start = skip_blanks(text, pos);
    const bool decimal = char_at(text, start) != '&';
    ScanResult r;
    r.end = read_number(text, start, r.field);
    // Inside a decimal number blanks stand anywhere, also before its suffix.
    const std::size_t at = decimal ? skip_blanks(text, r.end) : r.end;
    if (const Suffix* s = find_suffix(char_at(text, at))) {
        if (!s->check(r.field)) raise_error(ErrorNumber::type_mismatch);
        r.end = at + 1;
    }
    r.next_pos = skip_blanks(text, r.end);
    r.next_char = char_at(text, r.next_pos);
    return r;
}

}  // namespace zarvell
