/*
 * Carries out the in-memory streams, clock and keyboard that tests set up through public fields. A
 * test fills queues and settings first; the calls then take from the front and keep counters the
 * test can read afterwards. An injected stream failure is taken before a byte moves. The keyboard
 * helpers only append to one script, so the order they are called in is the order keys are read.
 */
#include "fakes/fake_io.h"

#include <algorithm>

namespace zarvell::fakes {

platform::IoResult FakeStreams::write_stdout(std::span<const std::uint8_t> bytes) {
    ++writes;
    lost.offered += bytes.size();
    if (const StreamFailure* f = failures.take(StreamCall::write_stdout)) {
        // The failure's count may exceed the write: count 10 on 4 bytes writes 4 and loses none.
        const std::size_t count = std::min(f->count, bytes.size());
        out.append(reinterpret_cast<const char*>(bytes.data()), count);
        if (lost.lost == 0) lost.cause = "refused";
        lost.lost += bytes.size() - count;
        return {count, f->reason};
    }
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {bytes.size(), platform::Reason::ok};
}

platform::ByteRead FakeStreams::read_stdin_byte() {
    if (failures.take(StreamCall::read_stdin)) return {platform::ByteStatus::brk, 0};
    if (in_pos >= in.size()) return {platform::ByteStatus::end, 0};
    return {platform::ByteStatus::byte, static_cast<std::uint8_t>(in[in_pos++])};
}

platform::TimeOfDay FakeClock::now() {
    ++reads;
    if (!schedule.empty()) {
        time = schedule.front();
        schedule.pop_front();
        return time;
    }
    // With the schedule used up, its last reading is given once more before the steps show.
    const platform::TimeOfDay reading = time;
    int n = ((time.hour * 60 + time.minute) * 60 + time.second) * 100 + time.hundredths + step_hundredths;
    // Wraps at midnight: 23:59:59.99 is 8639999, and a step of 1 makes 8640000, which becomes 0.
    n %= 8640000;
    time = {n / 360000, n / 6000 % 60, n / 100 % 60, n % 100};
    return reading;
}

// Looks at the front entry only, so keys pasted behind a later key stay unseen until that key is
// read.
bool FakeKeyboard::key_waiting() { return !script.empty() && script.front().typed_ahead; }

platform::KeyRead FakeKeyboard::read_key() {
    ++reads;
    // An empty script is a keyboard that went away, so no test can hang.
    if (script.empty()) return {platform::KeyStatus::gone, {}};
    const platform::KeyRead k = script.front().read;
    script.pop_front();
    return k;
}

void FakeKeyboard::flush_keys() {
    ++flushes;
    while (!script.empty() && script.front().typed_ahead) script.pop_front();
}

void FakeKeyboard::type(const std::string& chars) {
    for (const char c : chars) press({static_cast<std::uint8_t>(c), 0}, false);
}

void FakeKeyboard::paste(const std::string& chars) {
    for (const char c : chars) press({static_cast<std::uint8_t>(c), 0}, true);
}

void FakeKeyboard::press(platform::Key key, bool typed_ahead) {
    script.push_back({{platform::KeyStatus::key, key}, typed_ahead});
}

void FakeKeyboard::screen_change() { script.push_back({{platform::KeyStatus::screen_changed, {}}, false}); }

void FakeKeyboard::break_from_outside() { script.push_back({{platform::KeyStatus::brk, {}}, false}); }

void FakeKeyboard::hang_up() { script.push_back({{platform::KeyStatus::gone, {}}, false}); }

}  // namespace zarvell::fakes
