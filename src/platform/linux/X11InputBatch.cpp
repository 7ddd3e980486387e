#include "platform/linux/X11InputBatch.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/RunLoop.h"

namespace swisky {

struct X11InputBatch::State {
    Send send;
    std::mutex mutex;
    std::vector<X11FakeInput> heldBack;
    bool flushQueued = false;

    void sendHeldBack() {
        std::lock_guard lock(mutex);
        flushQueued = false;
        if (heldBack.empty()) return;
        send(heldBack);
        heldBack.clear();
    }
};

X11InputBatch::X11InputBatch(Send send) : state_(std::make_shared<State>()) { state_->send = std::move(send); }

X11InputBatch::~X11InputBatch() {
    std::lock_guard lock(state_->mutex);
    if (!state_->heldBack.empty()) state_->send(state_->heldBack);
}

void X11InputBatch::add(std::vector<X11FakeInput> input) {
    if (input.empty()) return;
    bool hasPress = std::any_of(input.begin(), input.end(), [](const auto& item) { return item.isPress(); });
    std::lock_guard lock(state_->mutex);
    auto& heldBack = state_->heldBack;
    heldBack.insert(heldBack.end(), input.begin(), input.end());
    if (!hasPress) {
        state_->send(heldBack);
        heldBack.clear();
        return;
    }
    if (state_->flushQueued) return;
    state_->flushQueued = true;
    RunLoop::main().runSoon([weak = std::weak_ptr<State>(state_)] {
        if (auto state = weak.lock()) state->sendHeldBack();
    });
}

}  // namespace swisky
