/*
 * Wraps the file system, standard streams and keyboard of a fake platform so that calls can be
 * logged and made to fail. The three wrappers share one Plan: a countable call first goes to
 * Plan::take, which logs it and asks whether a failure is due, and only then is it passed to the
 * inner fake, cut to half its bytes, or answered here. Failures are looked up by service, not by
 * single call, so reads and seeks advance the same count. Failures have to be asked for before the
 * calls they should meet, since counting starts when they are asked.
 */
#include "fakes/counting_platform.h"

namespace zarvell::fakes {

namespace {

using platform::Reason;

// The numbering of the calls and the failures to inject.
struct Plan {
    explicit Plan(const FakeStreams& streams) : out(streams) {}

    // Notes a call; the failure it meets, if any.
    const CallFailure* take(PlatformCall call, std::size_t bytes = 0) {
        // The entry goes in before the failure is looked up and before any bytes move, so a
        // refused call is logged too and a write to standard output does not include its own bytes
        // in the size noted. When fail_any(n) is asked before the first call, the call it meets is
        // entry n - 1 of the log.
        log.push_back({call, out.out.size(), bytes});
        return failures.take(service_of(call));
    }
    // The first test relies on the order of PlatformCall: the file calls come first and write is
    // the last of them. A file call added after write would fall through and be counted as the
    // keyboard's.
    static Service service_of(PlatformCall call) {
        if (call <= PlatformCall::write) return Service::files;
        if (call == PlatformCall::write_stdout) return Service::standard_output;
        return call == PlatformCall::read_stdin ? Service::standard_input : Service::keyboard;
    }

    // Held by reference, so the size read at each call is the current length of the fake's output.
    const FakeStreams& out;
    std::vector<CallRecord> log;
    CallFailures<Service, CallFailure> failures;
};

// False for no failure as well as for a refusal, so callers that must tell those apart test the
// pointer first.
bool cut_short(const CallFailure* f) { return f && f->how == Failure::short_count; }

template <typename Bytes>
Bytes first_half(Bytes bytes) {
    // Rounds down: 5 bytes become 2, and 1 byte becomes an empty transfer.
    return bytes.first(bytes.size() / 2);
}

// Transfers call take themselves to pass their size and handle a short count; the calls that move
// no bytes go through refused.
class CountingFileSystem : public platform::FileSystem {
public:
    CountingFileSystem(platform::FileSystem& inner, Plan& plan) : inner_(inner), plan_(plan) {}

    platform::ResolveResult resolve(std::string_view name) override {
        if (const CallFailure* f = refused(PlatformCall::resolve)) return {{}, f->reason};
        return inner_.resolve(name);
    }
    platform::OpenResult open(const std::string& path, platform::Access access) override {
        if (const CallFailure* f = refused(PlatformCall::open)) return {-1, f->reason};
        return inner_.open(path, access);
    }
    Reason create(const std::string& path) override {
        if (const CallFailure* f = refused(PlatformCall::create)) return f->reason;
        return inner_.create(path);
    }
    Reason close(platform::FileHandle handle) override {
        // A refused close gives the handle back all the same.
        const CallFailure* f = refused(PlatformCall::close);
        // The inner close runs whether or not a failure was met, and its own reason is reported
        // only when there was none.
        const Reason reason = inner_.close(handle);
        return f ? f->reason : reason;
    }
    Reason seek(platform::FileHandle handle, std::int64_t offset) override {
        if (const CallFailure* f = refused(PlatformCall::seek)) return f->reason;
        return inner_.seek(handle, offset);
    }
    platform::IoResult read(platform::FileHandle handle, std::span<std::uint8_t> into) override {
        const CallFailure* f = plan_.take(PlatformCall::read, into.size());
        if (!f) return inner_.read(handle, into);
        // The inner file moves its pointer by the bytes really read, so a caller that reads again
        // continues after the first half.
        if (cut_short(f)) return inner_.read(handle, first_half(into));
        return {0, f->reason};
    }
    platform::IoResult write(platform::FileHandle handle, std::span<const std::uint8_t> from) override {
        const CallFailure* f = plan_.take(PlatformCall::write, from.size());
        if (!f) return inner_.write(handle, from);
        if (cut_short(f)) return inner_.write(handle, first_half(from));
        return {0, f->reason};
    }
    // These two go straight to the inner file system: they are not logged and do not shift the
    // numbering of later calls.
    bool is_character_device(platform::FileHandle handle) override { return inner_.is_character_device(handle); }
    Reason set_raw_mode(platform::FileHandle handle) override { return inner_.set_raw_mode(handle); }

private:
    // Calls that move no bytes fail only by refusal.
    const CallFailure* refused(PlatformCall call) {
        const CallFailure* f = plan_.take(call);
        // A short count met here lets the call go ahead, but take has already counted it as met.
        return cut_short(f) ? nullptr : f;
    }

    platform::FileSystem& inner_;
    Plan& plan_;
};

class CountingStreams : public platform::Streams {
public:
    CountingStreams(platform::Streams& inner, Plan& plan) : inner_(inner), plan_(plan) {}

    bool stdin_is_console() override { return inner_.stdin_is_console(); }
    bool stdout_is_console() override { return inner_.stdout_is_console(); }
    platform::IoResult write_stdout(std::span<const std::uint8_t> bytes) override {
        const CallFailure* f = plan_.take(PlatformCall::write_stdout, bytes.size());
        if (!f) return inner_.write_stdout(bytes);
        if (cut_short(f)) return inner_.write_stdout(first_half(bytes));
        return {0, f->reason};
    }
    platform::ByteRead read_stdin_byte() override {
        // Any failure ends the input, whatever its reason or kind, because a single byte cannot be
        // cut short. The inner stream is not asked, so its next byte stays unread.
        if (plan_.take(PlatformCall::read_stdin)) return {platform::ByteStatus::end, 0};
        return inner_.read_stdin_byte();
    }

private:
    platform::Streams& inner_;
    Plan& plan_;
};

class CountingKeyboard : public platform::Keyboard {
public:
    CountingKeyboard(platform::Keyboard& inner, Plan& plan) : inner_(inner), plan_(plan) {}

    bool key_waiting() override { return inner_.key_waiting(); }
    platform::KeyRead read_key() override {
        // As with standard input, only the presence of a failure matters, and the key that was
        // waiting stays with the inner keyboard.
        if (plan_.take(PlatformCall::read_key)) return {platform::KeyStatus::gone, {}};
        return inner_.read_key();
    }
    void flush_keys() override { inner_.flush_keys(); }

private:
    platform::Keyboard& inner_;
    Plan& plan_;
};

}  // namespace

struct CountingPlatform::Wrappers {
    explicit Wrappers(FakePlatform& f)
        : plan(f.streams), files(f.files, plan), streams(f.streams, plan), keyboard(f.keyboard, plan) {}
    // Declared ahead of the wrappers, which keep references to it, so that it is built before them
    // and destroyed after them.
    Plan plan;
    CountingFileSystem files;
    CountingStreams streams;
    CountingKeyboard keyboard;
};

CountingPlatform::CountingPlatform(FakePlatform& fakes) : fakes_(fakes), wrappers_(std::make_unique<Wrappers>(fakes)) {}

// Defined here because unique_ptr needs the complete Wrappers type to delete it, and the header
// only declares it.
CountingPlatform::~CountingPlatform() = default;

CallFailures<Service, CallFailure>& CountingPlatform::failures() { return wrappers_->plan.failures; }

platform::Platform CountingPlatform::view() {
    // The display, clock and process are the fakes' own, so using them leaves the log and the
    // failure counts alone.
    return {fakes_.display, wrappers_->keyboard, wrappers_->streams, fakes_.clock, wrappers_->files, fakes_.process};
}

const std::vector<CallRecord>& CountingPlatform::calls() const { return wrappers_->plan.log; }

bool CountingPlatform::failed() const { return wrappers_->plan.failures.fired(); }

}  // namespace zarvell::fakes
