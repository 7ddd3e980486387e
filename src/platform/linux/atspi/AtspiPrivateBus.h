#pragma once

#include <chrono>

namespace swisky {

// Where Swisky stands with one application's own peer-to-peer bus (the private bus), which skips the
// bus daemon on every call. Its address is asked in the background and never awaited by a gathering
// (a browser took most of a second to give it the first time); a new connection carries calls only
// once it has answered one; one that breaks, refuses or never answers is left for a while, and calls
// go through the accessibility bus meanwhile.
class AtspiPrivateBus {
public:
    using Clock = std::chrono::steady_clock;
    // How long the address, or the first answer over the new connection, may take.
    static constexpr std::chrono::seconds kAnswerTimeout{5};
    // How long after a refusal or a break the address is asked again.
    static constexpr std::chrono::seconds kRetryAfter{30};

    enum class Stage { unasked, asking, verifying, ready, refused };

    Stage stage() const { return stage_; }
    bool isReady() const { return stage_ == Stage::ready; }
    // Never asked yet, or refused long enough ago.
    bool shouldAsk(Clock::time_point now) const;
    // Asked, or being verified, for longer than an answer may take.
    bool hasExpired(Clock::time_point now) const;

    void asked(Clock::time_point now) { moveTo(Stage::asking, now); }
    void connected(Clock::time_point now) { moveTo(Stage::verifying, now); }
    void verified(Clock::time_point now) { moveTo(Stage::ready, now); }
    // No address, an address that is not a local socket, no connection, no answer, or a break.
    void refused(Clock::time_point now) { moveTo(Stage::refused, now); }

private:
    void moveTo(Stage stage, Clock::time_point now) {
        stage_ = stage;
        since_ = now;
    }

    Stage stage_ = Stage::unasked;
    Clock::time_point since_{};
};

}  // namespace swisky
