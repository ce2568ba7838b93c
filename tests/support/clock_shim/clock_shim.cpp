// A library for LD_PRELOAD that gives a process a fixed local time of day, so
// that a run of the game draws known numbers. The program itself reads no
// setting: only this library reads ZARVELL_TEST_CLOCK.
//
//   ZARVELL_TEST_CLOCK="12:34:56.78"              every reading is this time
//   ZARVELL_TEST_CLOCK="12:34:56.78,12:34:56.82"  one per reading, the last repeating
//   ZARVELL_TEST_CLOCK="15:00:00.00+3"            after the list, 3 hundredths on per reading
//
// Each clock_gettime(CLOCK_REALTIME) takes the next time of the list, as that
// many seconds and hundredths after the epoch; localtime_r and localtime break
// such an instant down as that time of day, whatever the time zone. Without
// the variable every call goes to the system.
//
// A program run by a loader that reads the clock itself (Wine reads it at
// start and twice for each reading of the local time) names how its calls
// meet the readings:
//
//   ZARVELL_TEST_CLOCK_CALLS="2:2"   the first 2 calls go before the first
//                                    reading, then every 2 calls share one
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MAX_READINGS = 256;

struct Schedule {
    long seconds[MAX_READINGS];
    long hundredths[MAX_READINGS];
    int count = 0;
    long step = 0;  // hundredths added per reading once the list is used up
};

// Parsed once, on the first call; a list that does not parse is no list.
const Schedule& schedule() {
    static const Schedule parsed = [] {
        Schedule s;
        const char* text = std::getenv("ZARVELL_TEST_CLOCK");
        while (text && *text && s.count < MAX_READINGS) {
            int h = 0, m = 0, sec = 0, c = 0, used = 0;
            if (std::sscanf(text, "%2d:%2d:%2d.%2d%n", &h, &m, &sec, &c, &used) != 4 || h > 23 || m > 59 ||
                sec > 59 || c > 99 || h < 0 || m < 0 || sec < 0 || c < 0) {
                std::fprintf(stderr, "clock shim: bad ZARVELL_TEST_CLOCK near \"%s\"\n", text);
                std::abort();
            }
            s.seconds[s.count] = (h * 60L + m) * 60 + sec;
            s.hundredths[s.count] = c;
            ++s.count;
            text += used;
            if (*text == ',') ++text;
            if (*text == '+') {
                s.step = std::strtol(text + 1, nullptr, 10);
                break;
            }
        }
        return s;
    }();
    return parsed;
}

std::atomic<int> next_call{0};

struct Calls {
    int lead = 0;    // calls before the first reading
    int stride = 1;  // calls per reading
};

const Calls& calls() {
    static const Calls parsed = [] {
        Calls c;
        const char* text = std::getenv("ZARVELL_TEST_CLOCK_CALLS");
        if (text && (std::sscanf(text, "%d:%d", &c.lead, &c.stride) != 2 || c.lead < 0 || c.stride < 1)) {
            std::fprintf(stderr, "clock shim: bad ZARVELL_TEST_CLOCK_CALLS \"%s\"\n", text);
            std::abort();
        }
        return c;
    }();
    return parsed;
}

int next_reading() {
    const Calls& c = calls();
    const int call = next_call.fetch_add(1);
    return call < c.lead ? 0 : (call - c.lead) / c.stride;
}

// Wine takes the coarse clock where it is fine enough.
bool is_wall_clock(clockid_t clock) { return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE; }

template <typename Function>
Function next_function(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void break_down(time_t t, tm* out) {
    const long day = static_cast<long>(t) % 86400;
    *out = tm{};
    out->tm_hour = static_cast<int>(day / 3600);
    out->tm_min = static_cast<int>(day / 60 % 60);
    out->tm_sec = static_cast<int>(day % 60);
    out->tm_mday = 1;
    out->tm_year = 70;
    out->tm_wday = 4;
    out->tm_zone = "UTC";
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t clock, timespec* now) noexcept {
    const Schedule& s = schedule();
    if (s.count == 0 || !is_wall_clock(clock)) {
        static const auto real = next_function<int (*)(clockid_t, timespec*)>("clock_gettime");
        return real(clock, now);
    }
    const int reading = next_reading();
    const int k = reading >= s.count ? s.count - 1 : reading;
    const long past = reading >= s.count ? (reading - s.count + 1) * s.step : 0;
    const long hundredths = (s.seconds[k] * 100 + s.hundredths[k] + past) % 8640000;
    now->tv_sec = hundredths / 100;
    // The middle of the hundredth, so nothing rounds it away.
    now->tv_nsec = (hundredths % 100) * 10000000L + 5000000L;
    return 0;
}

tm* localtime_r(const time_t* t, tm* out) noexcept {
    if (schedule().count == 0) {
        static const auto real = next_function<tm* (*)(const time_t*, tm*)>("localtime_r");
        return real(t, out);
    }
    break_down(*t, out);
    return out;
}

tm* localtime(const time_t* t) noexcept {
    static tm broken_down;
    if (schedule().count == 0) {
        static const auto real = next_function<tm* (*)(const time_t*)>("localtime");
        return real(t);
    }
    break_down(*t, &broken_down);
    return &broken_down;
}

}  // extern "C"
