#include "platform/linux/atspi/AtspiPrivateBus.h"

namespace swisky {

bool AtspiPrivateBus::shouldAsk(Clock::time_point now) const {
    return stage_ == Stage::unasked || (stage_ == Stage::refused && now - since_ >= kRetryAfter);
}

bool AtspiPrivateBus::hasExpired(Clock::time_point now) const {
    return (stage_ == Stage::asking || stage_ == Stage::verifying) && now - since_ > kAnswerTimeout;
}

}  // namespace swisky
