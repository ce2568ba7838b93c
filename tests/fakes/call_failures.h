#pragma once
#include <optional>
#include <vector>

namespace zarvell::fakes {

enum class Times : bool { once, from_then_on };

// The one way a fake makes a call fail: the Nth call of a kind (or of any
// kind) from the time it is asked, once, or from then on every later call of
// the kind it met, as a device that died would. Calls are counted by kind;
// what a failure is (a reason, an error number, a short count) is the fake's.
template <typename Kind, typename Failure>
class CallFailures {
public:
    // Call number `nth` (from 1) of `kind` from now on fails as `failure` says.
    void fail(Kind kind, int nth, Failure failure, Times times = Times::once) {
        plans_.push_back({kind, nth, failure, times, {}});
    }
    // The same counting the calls of every kind.
    void fail_any(int nth, Failure failure, Times times = Times::once) {
        plans_.push_back({std::nullopt, nth, failure, times, {}});
    }

    // Counts a call of `kind`: the failure it meets, or none. A call that two
    // failures would meet meets the one asked first.
    const Failure* take(Kind kind) {
        const Failure* met = nullptr;
        for (Plan& plan : plans_) {
            if (plan.dead) {
                if (*plan.dead == kind && !met) met = &plan.failure;
                continue;
            }
            if (plan.kind && *plan.kind != kind) continue;
            if (plan.left <= 0 || --plan.left > 0) continue;
            fired_ = true;
            if (plan.times == Times::from_then_on) plan.dead = kind;
            if (!met) met = &plan.failure;
        }
        return met;
    }

    // A failure was met.
    bool fired() const { return fired_; }

private:
    struct Plan {
        std::optional<Kind> kind;  // none: calls of every kind count
        int left;                  // calls until it fails; 0 once spent
        Failure failure;
        Times times;
        std::optional<Kind> dead;  // the kind that fails from then on
    };
    std::vector<Plan> plans_;
    bool fired_ = false;
};

}  // namespace zarvell::fakes
