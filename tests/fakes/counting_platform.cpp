#include "fakes/counting_platform.h"


namespace zarvell::fakes {

namespace {

using platform::Reason;

// The numbering of the calls and the one failure to inject.
struct Plan {
    explicit Plan(const FakeStreams& streams) : out(streams) {}

    // Notes a call; true when it is to fail.
    bool take(PlatformCall call, std::size_t bytes = 0) {
        log.push_back({call, out.out.size(), bytes});
        if (static_cast<int>(log.size()) == fail_at) {
            fired = true;
            failed_service = service_of(call);
            return true;
        }
        return fired && from_then_on && service_of(call) == failed_service;
    }
    static int service_of(PlatformCall call) {
        if (call <= PlatformCall::write) return 0;
        return static_cast<int>(call);
    }
    bool cut_short() const { return how == Failure::short_count; }

    const FakeStreams& out;
    std::vector<CallRecord> log;
    int fail_at = 0;
    Reason reason = Reason::other;
    Failure how = Failure::refuse;
    bool from_then_on = false;
    bool fired = false;
    int failed_service = -1;
};

template <typename Bytes>
Bytes first_half(Bytes bytes) {
    return bytes.first(bytes.size() / 2);
}

class CountingFileSystem : public platform::FileSystem {
public:
    CountingFileSystem(platform::FileSystem& inner, Plan& plan) : inner_(inner), plan_(plan) {}

    platform::ResolveResult resolve(std::string_view name) override {
        if (refused(PlatformCall::resolve)) return {{}, plan_.reason};
        return inner_.resolve(name);
    }
    platform::OpenResult open(const std::string& path, platform::Access access) override {
        if (refused(PlatformCall::open)) return {-1, plan_.reason};
        return inner_.open(path, access);
    }
    Reason create(const std::string& path) override {
        if (refused(PlatformCall::create)) return plan_.reason;
        return inner_.create(path);
    }
    Reason close(platform::FileHandle handle) override {
        // A refused close gives the handle back all the same.
        const bool fail = plan_.take(PlatformCall::close) && !plan_.cut_short();
        const Reason reason = inner_.close(handle);
        return fail ? plan_.reason : reason;
    }
    Reason seek(platform::FileHandle handle, std::int64_t offset) override {
        if (refused(PlatformCall::seek)) return plan_.reason;
        return inner_.seek(handle, offset);
    }
    platform::IoResult read(platform::FileHandle handle, std::span<std::uint8_t> into) override {
        if (!plan_.take(PlatformCall::read, into.size())) return inner_.read(handle, into);
        if (plan_.cut_short()) return inner_.read(handle, first_half(into));
        return {0, plan_.reason};
    }
    platform::IoResult write(platform::FileHandle handle, std::span<const std::uint8_t> from) override {
        if (!plan_.take(PlatformCall::write, from.size())) return inner_.write(handle, from);
        if (plan_.cut_short()) return inner_.write(handle, first_half(from));
        return {0, plan_.reason};
    }
    bool is_character_device(platform::FileHandle handle) override { return inner_.is_character_device(handle); }
    Reason set_raw_mode(platform::FileHandle handle) override { return inner_.set_raw_mode(handle); }

private:
    // Calls that move no bytes fail only by refusal.
    bool refused(PlatformCall call) { return plan_.take(call) && !plan_.cut_short(); }

    platform::FileSystem& inner_;
    Plan& plan_;
};

class CountingStreams : public platform::Streams {
public:
    CountingStreams(platform::Streams& inner, Plan& plan) : inner_(inner), plan_(plan) {}

    bool stdin_is_console() override { return inner_.stdin_is_console(); }
    bool stdout_is_console() override { return inner_.stdout_is_console(); }
    platform::IoResult write_stdout(std::span<const std::uint8_t> bytes) override {
        if (!plan_.take(PlatformCall::write_stdout, bytes.size())) return inner_.write_stdout(bytes);
        if (plan_.cut_short()) return inner_.write_stdout(first_half(bytes));
        return {0, plan_.reason};
    }
    platform::ByteRead read_stdin_byte() override {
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
    Plan plan;
    CountingFileSystem files;
    CountingStreams streams;
    CountingKeyboard keyboard;
};

CountingPlatform::CountingPlatform(FakePlatform& fakes) : fakes_(fakes), wrappers_(std::make_unique<Wrappers>(fakes)) {}

CountingPlatform::~CountingPlatform() = default;

void CountingPlatform::fail_call(int n, Reason reason, Failure how, bool from_then_on) {
    wrappers_->plan.fail_at = n;
    wrappers_->plan.from_then_on = from_then_on;
    wrappers_->plan.reason = reason;
    wrappers_->plan.how = how;
}

platform::Platform CountingPlatform::view() {
    return {fakes_.display, wrappers_->keyboard, wrappers_->streams, fakes_.clock, wrappers_->files, fakes_.process};
}

const std::vector<CallRecord>& CountingPlatform::calls() const { return wrappers_->plan.log; }

bool CountingPlatform::failed() const { return wrappers_->plan.fired; }

}  // namespace zarvell::fakes
