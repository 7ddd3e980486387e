#include "engine/SwiskyEngine.h"

#include "engine/TargetMoves.h"
#include "engine/TargetView.h"
#include "platform/Workspace.h"

namespace swisky {

std::optional<std::size_t> SwiskyEngine::primaryIndex() const {
    if (!primaryTarget_) return std::nullopt;
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].element == primaryTarget_->element) return i;
    return std::nullopt;
}

void SwiskyEngine::makePrimary(std::size_t index) {
    const Target& target = targets_[index];
    if (primaryTarget_ && primaryTarget_->view) primaryTarget_->view->setIsPrimary(false);
    if (target.view) target.view->setIsPrimary(true);
    primaryTarget_ = target;
    if (NSWorkspace::isVoiceOverEnabled()) announcePrimaryTarget();
}

void SwiskyEngine::moveTo(std::optional<std::size_t> index) {
    if (index) makePrimary(*index);
}

void SwiskyEngine::selectNextTarget() {
    if (auto i = primaryIndex()) moveTo(TargetMoves::next(*i, targets_.size(), allowCyclingThroughTargets_.get()));
}

void SwiskyEngine::selectPreviousTarget() {
    if (auto i = primaryIndex())
        moveTo(TargetMoves::previous(*i, targets_.size(), allowCyclingThroughTargets_.get()));
}

void SwiskyEngine::selectFirstTarget() {
    if (primaryTarget_) moveTo(TargetMoves::first(targets_.size()));
}

void SwiskyEngine::selectLastTarget() {
    if (primaryTarget_) moveTo(TargetMoves::last(targets_.size()));
}

void SwiskyEngine::selectMiddleTarget() {
    if (primaryTarget_) moveTo(TargetMoves::middleOf(targets_.size()));
}

void SwiskyEngine::jumpForwardHalfway() {
    if (auto i = primaryIndex()) moveTo(TargetMoves::forwardHalfway(*i, targets_.size()));
}

void SwiskyEngine::jumpBackwardHalfway() {
    if (auto i = primaryIndex()) moveTo(TargetMoves::backwardHalfway(*i, targets_.size()));
}

}  // namespace swisky
