#include <mutex>
#include <set>

#include "platform/sim/SimDesktop.h"

// The in-memory desktop's accessibility: staging the trees, answering reads, writes and actions, and
// the element at a position.

namespace swisky {

namespace {

// What a read of the attribute answers: the staged answer, else the stored value.
SimAnswer answerOf(const SimNodeState& node, std::string_view attribute) {
    if (auto staged = node.staged.find(attribute); staged != node.staged.end()) return staged->second;
    if (auto stored = node.attributes.find(attribute); stored != node.attributes.end())
        return {kAXErrorSuccess, stored->second};
    return {kAXErrorAttributeUnsupported, {}};
}

std::optional<CGRect> frameOf(const SimNodeState& node) {
    auto position = answerOf(node, "AXPosition");
    auto size = answerOf(node, "AXSize");
    if (position.code != kAXErrorSuccess || size.code != kAXErrorSuccess) return std::nullopt;
    if (!position.value.isPoint() || !size.value.isSize()) return std::nullopt;
    return CGRect{*position.value.asPoint(), *size.value.asSize()};
}

}  // namespace

std::vector<SimNodeId> SimDesktop::childNodes(const SimNodeState& node) const {
    std::vector<SimNodeId> result;
    auto children = answerOf(node, "AXChildren");
    auto list = children.code == kAXErrorSuccess ? children.value.asList() : nullptr;
    if (!list) return result;
    for (const auto& entry : *list) {
        auto child = dynamic_cast<const SimElement*>(entry.asElement().get());
        if (child && child->desktop() == serial_ && findState(child->node())) result.push_back(child->node());
    }
    return result;
}

// The deepest node under the root whose frame holds the point, following the first child that
// does at each level; a tree that leads back to an ancestor is cut where it repeats.
SimNodeId SimDesktop::hitTest(SimNodeId root, CGPoint point) const {
    SimNodeId found = kSimNoNode;
    std::set<SimNodeId> visited{root};
    SimNodeId current = root;
    for (bool descended = true; descended;) {
        descended = false;
        for (SimNodeId child : childNodes(*findState(current))) {
            if (visited.count(child)) continue;
            auto frame = frameOf(*findState(child));
            if (!frame || !CGRectContainsPoint(*frame, point)) continue;
            visited.insert(child);
            found = current = child;
            descended = true;
            break;
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Staging: accessibility

SimProcess SimDesktop::addProcess(pid_t pid, std::optional<std::string> bundleIdentifier,
                                  std::optional<std::string> name) {
    std::unique_lock lock(mutex_);
    Process process{pid, std::move(bundleIdentifier), std::move(name), createNode(pid, {{"AXRole", "AXApplication"}})};
    if (process.name) state(process.application).attributes["AXTitle"] = *process.name;
    processes_.push_back(process);
    return SimProcess(this, process.application, pid);
}

SimProcess SimDesktop::process(pid_t pid) {
    std::shared_lock lock(mutex_);
    auto found = findProcess(pid);
    return found ? SimProcess(this, found->application, pid) : SimProcess();
}

SimNode SimDesktop::systemWide() { return SimNode(this, systemWide_); }

SimNode SimDesktop::node(SimNodeId id) { return SimNode(this, id); }

void SimDesktop::quit(pid_t pid) {
    std::unique_lock lock(mutex_);
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        if (it->pid != pid) continue;
        it->quit = true;
        return;
    }
}

void SimDesktop::setFocusedApplication(std::optional<pid_t> pid) {
    auto element = pid ? applicationElement(*pid) : nullptr;
    std::unique_lock lock(mutex_);
    auto& attributes = state(systemWide_).attributes;
    if (element) attributes["AXFocusedApplication"] = element;
    else attributes.erase("AXFocusedApplication");
}

void SimDesktop::setFocusedElement(const SimNode& node) {
    auto element = node.element();
    std::unique_lock lock(mutex_);
    state(systemWide_).attributes["AXFocusedUIElement"] = element;
    if (auto process = findProcess(state(node.id()).pid))
        state(process->application).attributes["AXFocusedUIElement"] = element;
}

void SimDesktop::setElementAtPosition(const SimNode& node) {
    std::unique_lock lock(mutex_);
    positionMode_ = PositionMode::fixed;
    fixedPositionNode_ = node.id();
}

void SimDesktop::failElementAtPosition(AXError code) {
    std::unique_lock lock(mutex_);
    positionMode_ = PositionMode::failing;
    positionError_ = code;
}

void SimDesktop::hitTestElementAtPosition() {
    std::unique_lock lock(mutex_);
    positionMode_ = PositionMode::hitTest;
}

void SimDesktop::setTrusted(bool trusted) {
    std::unique_lock lock(mutex_);
    trusted_ = trusted;
}

void SimDesktop::setPromptGrantsTrust(bool grants) {
    std::unique_lock lock(mutex_);
    promptGrantsTrust_ = grants;
}

int SimDesktop::trustPrompts() const {
    std::shared_lock lock(mutex_);
    return trustPrompts_;
}

std::vector<SimAction> SimDesktop::actions() const {
    std::shared_lock lock(mutex_);
    return actions_;
}

std::vector<SimWrite> SimDesktop::writes() const {
    std::shared_lock lock(mutex_);
    return writes_;
}

void SimDesktop::clearAccessibilityLogs() {
    std::unique_lock lock(mutex_);
    actions_.clear();
    writes_.clear();
}

void SimDesktop::countReadsByNode() { countsReadsByNode_ = true; }

std::size_t SimDesktop::readCount(const SimNode& node, std::string_view attribute) const {
    std::lock_guard lock(readsByNodeMutex_);
    auto found = readsByNode_.find(std::pair{node.id(), std::string(attribute)});
    return found == readsByNode_.end() ? 0 : found->second;
}

// ---------------------------------------------------------------------------------------------
// AccessibilityBackend

bool SimDesktop::isProcessTrusted() {
    std::shared_lock lock(mutex_);
    return trusted_;
}

void SimDesktop::promptForTrust() {
    std::unique_lock lock(mutex_);
    ++trustPrompts_;
    if (promptGrantsTrust_) trusted_ = true;
}

AXUIElementRef SimDesktop::systemWideElement() {
    std::shared_lock lock(mutex_);
    return elementOf(systemWide_);
}

AXUIElementRef SimDesktop::applicationElement(pid_t pid) {
    std::shared_lock lock(mutex_);
    if (auto process = findProcess(pid)) return elementOf(process->application);
    return std::make_shared<SimElement>(serial_, kSimNoNode, pid);
}

AXError SimDesktop::copyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value) {
    if (!waitWhileHeld(attribute)) return kAXErrorCannotComplete;
    ++attributeReads_;
    std::shared_lock lock(mutex_);
    SimNodeId id;
    if (AXError error = resolve(element, id)) return error;
    if (countsReadsByNode_) {
        std::lock_guard readsLock(readsByNodeMutex_);
        ++readsByNode_[{id, std::string(attribute)}];
    }
    auto answer = answerOf(*findState(id), attribute);
    value = std::move(answer.value);
    return answer.code;
}

AXError SimDesktop::copyMultipleAttributeValues(const AXUIElementRef& element,
                                                const std::vector<std::string>& attributes, ValueList& values) {
    {
        std::shared_lock lock(mutex_);
        SimNodeId id;
        if (AXError error = resolve(element, id)) return error;
        if (auto failure = findState(id)->multipleFailure) return *failure;
    }
    return AccessibilityBackend::copyMultipleAttributeValues(element, attributes, values);
}

AXError SimDesktop::copyParameterizedAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                                    const Value& parameter, Value& value) {
    SimParameterizedAnswer answer;
    {
        std::shared_lock lock(mutex_);
        SimNodeId id;
        if (AXError error = resolve(element, id)) return error;
        auto node = findState(id);
        auto found = node->parameterized.find(attribute);
        if (found == node->parameterized.end()) return kAXErrorParameterizedAttributeUnsupported;
        answer = found->second;
    }
    return answer(parameter, value);
}

AXError SimDesktop::setAttributeValue(const AXUIElementRef& element, std::string_view attribute, const Value& value) {
    std::unique_lock lock(mutex_);
    SimNodeId id;
    AXError result = resolve(element, id);
    if (result == kAXErrorSuccess) {
        auto& node = state(id);
        if (auto failure = node.writeFailures.find(attribute); failure != node.writeFailures.end())
            result = failure->second;
        else if (!node.ignoredWrites.count(attribute))
            node.attributes[std::string(attribute)] = value;
    }
    writes_.push_back(SimWrite{element, std::string(attribute), value, result});
    return result;
}

void SimDesktop::holdApplicationCalls() {
    std::lock_guard lock(holdMutex_);
    holding_ = true;
}

void SimDesktop::holdReadsOf(std::string attribute) {
    std::lock_guard lock(holdMutex_);
    heldAttribute_ = std::move(attribute);
}

void SimDesktop::releaseApplicationCalls() {
    {
        std::lock_guard lock(holdMutex_);
        holding_ = false;
        heldAttribute_.clear();
    }
    holdReleased_.notify_all();
}

// Hit tests and actions pass no attribute; reads pass theirs. A held read that may answer only what is
// known does not wait: it fails.
bool SimDesktop::waitWhileHeld(std::string_view attribute) {
    std::unique_lock lock(holdMutex_);
    auto held = [&] { return attribute.empty() ? holding_ : !heldAttribute_.empty() && heldAttribute_ == attribute; };
    if (!attribute.empty() && held() && KnownAnswersOnly::active()) return false;
    holdReleased_.wait(lock, [&] { return !held(); });
    return true;
}

AXError SimDesktop::performAction(const AXUIElementRef& element, std::string_view action) {
    waitWhileHeld();
    std::unique_lock lock(mutex_);
    SimNodeId id;
    AXError result = resolve(element, id);
    if (result == kAXErrorSuccess) {
        const auto& failures = state(id).actionFailures;
        if (auto failure = failures.find(action); failure != failures.end())
            result = failure->second;
    }
    actions_.push_back(SimAction{element, std::string(action), result});
    return result;
}

AXError SimDesktop::elementAtPosition(const AXUIElementRef& element, float x, float y, AXUIElementRef& result) {
    waitWhileHeld();
    std::shared_lock lock(mutex_);
    SimNodeId root;
    if (AXError error = resolve(element, root)) return error;
    if (positionMode_ == PositionMode::failing) return positionError_;
    if (positionMode_ == PositionMode::fixed) {
        result = elementOf(fixedPositionNode_);
        return kAXErrorSuccess;
    }
    std::vector<SimNodeId> roots{root};
    if (root == systemWide_) {
        // The frontmost application lies above the others.
        roots.clear();
        if (auto front = frontmost_ ? findProcess(*frontmost_) : nullptr; front && !front->quit)
            roots.push_back(front->application);
        for (const auto& process : processes_)
            if (!process.quit) roots.push_back(process.application);
    }
    for (SimNodeId candidate : roots) {
        if (SimNodeId hit = hitTest(candidate, CGPoint{x, y}); hit != kSimNoNode) {
            result = elementOf(hit);
            return kAXErrorSuccess;
        }
    }
    return kAXErrorNoValue;
}

AXError SimDesktop::pidOf(const AXUIElementRef& element, pid_t& pid) {
    // The reference carries its pid, so even a quit process's element still tells it.
    auto sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim || sim->desktop() != serial_ || sim->pid() == -1) return kAXErrorIllegalArgument;
    pid = sim->pid();
    return kAXErrorSuccess;
}

AXError SimDesktop::windowOf(const AXUIElementRef& element, CGWindowID& window) {
    std::shared_lock lock(mutex_);
    SimNodeId id;
    if (AXError error = resolve(element, id)) return error;
    auto number = findState(id)->windowNumber;
    if (!number) return kAXErrorFailure;
    window = *number;
    return kAXErrorSuccess;
}

}  // namespace swisky
