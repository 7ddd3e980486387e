#include "platform/linux/x11/X11InputBatch.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/RunLoop.h"

namespace swisky {

namespace {

using Input = std::vector<X11FakeInput>;

bool hasPress(const Input& input) {
    return std::any_of(input.begin(), input.end(), [](const auto& item) { return item.isPress(); });
}

}  // namespace

struct X11InputBatch::State : std::enable_shared_from_this<State> {
    Send send;
    std::mutex mutex;
    std::deque<Input> waiting;  // one entry per posted event, oldest first
    std::optional<double> lastPressSent;
    bool turnQueued = false, timerQueued = false;

    // Sends what may go now, one write per press; `turnEnded`: nothing more comes with a lone press.
    void sendDue(bool turnEnded) {
        while (!waiting.empty()) {
            std::size_t end = writeEnd();
            bool withPress = std::any_of(waiting.begin(), waiting.begin() + static_cast<long>(end), hasPress);
            double now = RunLoop::main().now();
            if (withPress && lastPressSent && now < *lastPressSent + kPressSpacing) {
                scheduleTimer(*lastPressSent + kPressSpacing - now);
                return;
            }
            if (end == waiting.size() && hasPress(waiting.back()) && !turnEnded) {
                scheduleTurn();
                return;
            }
            sendFirst(end);
            if (withPress) lastPressSent = now;
        }
    }

    // The events of the next write: those before the second event with a press.
    std::size_t writeEnd() const {
        auto first = std::find_if(waiting.begin(), waiting.end(), hasPress);
        if (first == waiting.end()) return waiting.size();
        return static_cast<std::size_t>(std::find_if(first + 1, waiting.end(), hasPress) - waiting.begin());
    }

    void sendFirst(std::size_t count) {
        Input write;
        for (std::size_t i = 0; i < count; ++i) write.insert(write.end(), waiting[i].begin(), waiting[i].end());
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<long>(count));
        send(write);
    }

    void sendAll() {
        if (!waiting.empty()) sendFirst(waiting.size());
    }

    void scheduleTurn() {
        if (turnQueued) return;
        turnQueued = true;
        RunLoop::main().runSoon([weak = weak_from_this()] {
            if (auto state = weak.lock()) state->onLater(&State::turnQueued);
        });
    }

    void scheduleTimer(double delay) {
        if (timerQueued) return;
        timerQueued = true;
        RunLoop::main().runAfter(delay, [weak = weak_from_this()] {
            if (auto state = weak.lock()) state->onLater(&State::timerQueued);
        });
    }

    void onLater(bool State::*queued) {
        std::lock_guard lock(mutex);
        this->*queued = false;
        sendDue(true);
    }
};

X11InputBatch::X11InputBatch(Send send) : state_(std::make_shared<State>()) { state_->send = std::move(send); }

X11InputBatch::~X11InputBatch() {
    std::lock_guard lock(state_->mutex);
    state_->sendAll();
}

void X11InputBatch::add(std::vector<X11FakeInput> input) {
    if (input.empty()) return;
    std::lock_guard lock(state_->mutex);
    state_->waiting.push_back(std::move(input));
    state_->sendDue(false);
}

}  // namespace swisky
