#include "platform/sim/SimDesktop.h"

#include <algorithm>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/UsKeyboardLayout.h"
#include "platform/WindowList.h"
#include "platform/sim/SimFixtureLoader.h"

namespace swisky {

namespace {

std::uint64_t nextDesktopSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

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

bool isMouseEvent(CGEventType type) {
    return type >= CGEventType::leftMouseDown && type <= CGEventType::rightMouseDragged;
}

}  // namespace

SimDesktop::SimDesktop() : serial_(nextDesktopSerial()), shortVersion_(SWISKY_VERSION) {
    systemWide_ = createNode(-1, {});
}

std::shared_ptr<SimDesktop> SimDesktop::install() {
    auto desktop = std::make_shared<SimDesktop>();
    Platform::Backends backends;
    backends.accessibility = desktop;
    backends.windowServer = desktop;
    backends.workspace = desktop;
    backends.keyboardLayout = std::make_shared<UsKeyboardLayout>();
    backends.panels = desktop;
    backends.globalShortcuts = desktop->globalShortcuts_;
    Platform::install(std::move(backends));
    return desktop;
}

void SimDesktop::loadFixture(const QString& path) { SimFixtureLoader(*this).loadFile(path); }
void SimDesktop::loadFixtureJson(const QByteArray& json) { SimFixtureLoader(*this).loadJson(json); }

// ---------------------------------------------------------------------------------------------
// Internals (callers hold the lock)

SimNodeId SimDesktop::createNode(pid_t pid, ValueDict attributes) {
    SimNodeState node;
    node.pid = pid;
    node.attributes = std::move(attributes);
    nodes_.push_back(std::move(node));
    return nodes_.size();
}

SimNodeState& SimDesktop::state(SimNodeId id) {
    if (id == kSimNoNode || id > nodes_.size()) throw std::logic_error("SimDesktop: no node " + std::to_string(id));
    return nodes_[id - 1];
}

const SimNodeState* SimDesktop::findState(SimNodeId id) const {
    if (id == kSimNoNode || id > nodes_.size()) return nullptr;
    return &nodes_[id - 1];
}

AXUIElementRef SimDesktop::elementOf(SimNodeId id) const {
    auto node = findState(id);
    return std::make_shared<SimElement>(serial_, id, node ? node->pid : -1);
}

const SimDesktop::Process* SimDesktop::findProcess(pid_t pid) const {
    // The latest process with the pid wins, so a pid can be reused after a quit.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it)
        if (it->pid == pid) return &*it;
    return nullptr;
}

std::optional<NSRunningApplication> SimDesktop::runningApplicationOf(std::optional<pid_t> pid) const {
    if (!pid) return std::nullopt;
    auto process = findProcess(*pid);
    if (!process || process->quit) return std::nullopt;
    return NSRunningApplication{process->pid, process->bundleIdentifier, process->name};
}

AXError SimDesktop::resolve(const AXUIElementRef& element, SimNodeId& id) const {
    id = kSimNoNode;
    auto sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim || sim->desktop() != serial_) return kAXErrorIllegalArgument;
    auto node = findState(sim->node());
    if (!node) return kAXErrorInvalidUIElement;
    if (node->pid != -1) {
        auto process = findProcess(node->pid);
        if (!process || process->quit) return kAXErrorInvalidUIElement;
    }
    id = sim->node();
    return kAXErrorSuccess;
}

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

double SimDesktop::firstScreenHeight() const {
    return screens_.empty() ? 0 : CGRectGetHeight(screens_.front().frame);
}

void SimDesktop::editNode(SimNodeId id, const std::function<void(SimNodeState&)>& change) {
    std::unique_lock lock(mutex_);
    change(state(id));
}

SimNodeId SimDesktop::addNode(pid_t pid, ValueDict attributes) {
    std::unique_lock lock(mutex_);
    return createNode(pid, std::move(attributes));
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

// ---------------------------------------------------------------------------------------------
// Staging: window server

void SimDesktop::addWindowInfo(const SimWindowInfo& window) {
    std::unique_lock lock(mutex_);
    std::string ownerName = window.ownerName;
    if (auto process = findProcess(window.ownerPID); ownerName.empty() && process && process->name)
        ownerName = *process->name;
    ValueDict entry{{kCGWindowNumber, static_cast<std::int64_t>(window.number)},
                    {kCGWindowOwnerPID, window.ownerPID},
                    {kCGWindowBounds, windowBoundsDictionary(window.bounds)},
                    {kCGWindowLayer, window.layer},
                    {kCGWindowAlpha, 1.0}};
    if (!ownerName.empty()) entry[kCGWindowOwnerName] = ownerName;
    if (!windowList_) windowList_ = ValueList{};
    windowList_->push_back(std::move(entry));
}

void SimDesktop::setWindowList(std::optional<ValueList> windows) {
    std::unique_lock lock(mutex_);
    windowList_ = std::move(windows);
}

std::vector<CGEvent> SimDesktop::postedEvents() const {
    std::shared_lock lock(mutex_);
    return postedEvents_;
}

void SimDesktop::clearPostedEvents() {
    std::unique_lock lock(mutex_);
    postedEvents_.clear();
}

void SimDesktop::setMouseLocation(CGPoint location) {
    std::unique_lock lock(mutex_);
    mouseLocation_ = location;
}

void SimDesktop::setEventTapCreationFails(bool fails) {
    std::unique_lock lock(mutex_);
    tapCreationFails_ = fails;
}

CGEventRef SimDesktop::deliverToTaps(CGEventRef event) {
    std::vector<std::shared_ptr<SimEventTap>> taps;
    {
        std::shared_lock lock(mutex_);
        for (const auto& weak : taps_)
            if (auto tap = weak.lock()) taps.push_back(std::move(tap));
    }
    for (const auto& tap : taps) {
        if (!event) return nullptr;
        if (tap->observes(event->type)) event = tap->call(event->type, event);
    }
    return event;
}

void SimDesktop::timeOutTaps() {
    std::vector<std::shared_ptr<SimEventTap>> taps;
    {
        std::shared_lock lock(mutex_);
        for (const auto& weak : taps_)
            if (auto tap = weak.lock()) taps.push_back(std::move(tap));
    }
    for (const auto& tap : taps) {
        if (!tap->isEnabled()) continue;
        tap->setEnabled(false);
        auto notice = std::make_shared<CGEvent>();
        notice->type = CGEventType::tapDisabledByTimeout;
        tap->call(notice->type, notice);
    }
}

std::size_t SimDesktop::liveTapCount() const {
    std::shared_lock lock(mutex_);
    std::size_t count = 0;
    for (const auto& weak : taps_) count += weak.expired() ? 0 : 1;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Staging: workspace

void SimDesktop::setFrontmost(std::optional<pid_t> pid) {
    std::unique_lock lock(mutex_);
    frontmost_ = pid;
}

void SimDesktop::setMenuBarOwner(std::optional<pid_t> pid) {
    std::unique_lock lock(mutex_);
    menuBarOwner_ = pid;
}

void SimDesktop::activate(pid_t pid) {
    std::vector<std::function<void(const NSRunningApplication&)>> observers;
    std::optional<NSRunningApplication> application;
    {
        std::unique_lock lock(mutex_);
        frontmost_ = pid;
        menuBarOwner_ = pid;
        application = runningApplicationOf(pid);
        for (const auto& [token, observer] : activationObservers_) observers.push_back(observer);
    }
    if (!application) return;
    for (const auto& observer : observers) observer(*application);
}

std::size_t SimDesktop::activationObserverCount() const {
    std::shared_lock lock(mutex_);
    return activationObservers_.size();
}

void SimDesktop::setVoiceOver(bool enabled) {
    std::unique_lock lock(mutex_);
    voiceOver_ = enabled;
}

void SimDesktop::setOpenURLResult(bool opens) {
    std::unique_lock lock(mutex_);
    openURLResult_ = opens;
}

std::vector<std::string> SimDesktop::openedURLs() const {
    std::shared_lock lock(mutex_);
    return openedURLs_;
}

void SimDesktop::addScreen(const CGRect& frame, std::optional<CGRect> visibleFrame) {
    std::unique_lock lock(mutex_);
    screens_.push_back(NSScreen{frame, visibleFrame.value_or(frame)});
}

void SimDesktop::setScreens(std::vector<NSScreen> screens) {
    std::unique_lock lock(mutex_);
    screens_ = std::move(screens);
}

void SimDesktop::setMainScreen(std::optional<std::size_t> index) {
    std::unique_lock lock(mutex_);
    mainScreen_ = index;
}

void SimDesktop::setSeparateSpaces(bool separate) {
    std::unique_lock lock(mutex_);
    separateSpaces_ = separate;
}

void SimDesktop::setPasteboardContents(std::optional<std::string> text) {
    std::unique_lock lock(mutex_);
    pasteboard_ = std::move(text);
    ++pasteboardChangeCount_;
}

int SimDesktop::pasteboardChangeCount() const {
    std::shared_lock lock(mutex_);
    return pasteboardChangeCount_;
}

std::vector<std::string> SimDesktop::postedNotifications() const {
    std::shared_lock lock(mutex_);
    return postedNotifications_;
}

std::size_t SimDesktop::distributedObserverCount(const std::optional<std::string>& name) const {
    std::shared_lock lock(mutex_);
    if (!name) return distributedObservers_.size();
    return std::count_if(distributedObservers_.begin(), distributedObservers_.end(),
                         [&](const auto& entry) { return entry.second.name == *name; });
}

std::vector<SimAnnouncement> SimDesktop::announcements() const {
    std::shared_lock lock(mutex_);
    return announcements_;
}

void SimDesktop::setBundleIdentifier(std::string identifier) {
    std::unique_lock lock(mutex_);
    bundleIdentifier_ = std::move(identifier);
}

void SimDesktop::setShortVersionString(std::optional<std::string> version) {
    std::unique_lock lock(mutex_);
    shortVersion_ = std::move(version);
}

void SimDesktop::setSystemMajorVersion(int version) {
    std::unique_lock lock(mutex_);
    systemMajorVersion_ = version;
}

int SimDesktop::activateSelfCount() const {
    std::shared_lock lock(mutex_);
    return activateSelfCount_;
}

int SimDesktop::hideSelfCount() const {
    std::shared_lock lock(mutex_);
    return hideSelfCount_;
}

int SimDesktop::terminateSelfCount() const {
    std::shared_lock lock(mutex_);
    return terminateSelfCount_;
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
    ++attributeReads_;
    std::shared_lock lock(mutex_);
    SimNodeId id;
    if (AXError error = resolve(element, id)) return error;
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

AXError SimDesktop::performAction(const AXUIElementRef& element, std::string_view action) {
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

// ---------------------------------------------------------------------------------------------
// WindowServerBackend

std::optional<ValueList> SimDesktop::windowList() {
    std::shared_lock lock(mutex_);
    return windowList_;
}

void SimDesktop::post(const CGEvent& event) {
    std::unique_lock lock(mutex_);
    postedEvents_.push_back(event);
    // Posted mouse events are top-left; the pointer is bottom-left.
    if (isMouseEvent(event.type)) mouseLocation_ = CGPoint{event.location.x, firstScreenHeight() - event.location.y};
}

CFMachPortRef SimDesktop::createEventTap(CGEventMask mask, CGEventTapCallBack callback) {
    std::unique_lock lock(mutex_);
    if (tapCreationFails_) return nullptr;
    auto tap = std::make_shared<SimEventTap>(mask, std::move(callback));
    std::erase_if(taps_, [](const auto& weak) { return weak.expired(); });
    taps_.push_back(tap);
    return tap;
}

CGPoint SimDesktop::mouseLocation() {
    std::shared_lock lock(mutex_);
    return mouseLocation_;
}

// ---------------------------------------------------------------------------------------------
// WorkspaceBackend

std::vector<NSRunningApplication> SimDesktop::runningApplications() {
    std::shared_lock lock(mutex_);
    std::vector<NSRunningApplication> result;
    for (const auto& process : processes_)
        if (!process.quit && findProcess(process.pid) == &process)
            result.push_back(NSRunningApplication{process.pid, process.bundleIdentifier, process.name});
    return result;
}

std::optional<NSRunningApplication> SimDesktop::frontmostApplication() {
    std::shared_lock lock(mutex_);
    return runningApplicationOf(frontmost_);
}

std::optional<NSRunningApplication> SimDesktop::menuBarOwningApplication() {
    std::shared_lock lock(mutex_);
    return runningApplicationOf(menuBarOwner_);
}

bool SimDesktop::isVoiceOverEnabled() {
    std::shared_lock lock(mutex_);
    return voiceOver_;
}

bool SimDesktop::openURL(const std::string& url) {
    std::unique_lock lock(mutex_);
    openedURLs_.push_back(url);
    return openURLResult_;
}

ObserverToken SimDesktop::observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) {
    std::unique_lock lock(mutex_);
    ObserverToken token = nextToken_++;
    activationObservers_[token] = std::move(handler);
    return token;
}

void SimDesktop::removeActivationObserver(ObserverToken token) {
    std::unique_lock lock(mutex_);
    activationObservers_.erase(token);
}

std::vector<NSScreen> SimDesktop::screens() {
    std::shared_lock lock(mutex_);
    return screens_;
}

std::optional<NSScreen> SimDesktop::mainScreen() {
    std::shared_lock lock(mutex_);
    if (!mainScreen_ || *mainScreen_ >= screens_.size()) return std::nullopt;
    return screens_[*mainScreen_];
}

bool SimDesktop::screensHaveSeparateSpaces() {
    std::shared_lock lock(mutex_);
    return separateSpaces_;
}

void SimDesktop::pasteboardClear() {
    std::unique_lock lock(mutex_);
    pasteboard_.reset();
    ++pasteboardChangeCount_;
}

bool SimDesktop::pasteboardSetString(const std::string& text) {
    std::unique_lock lock(mutex_);
    pasteboard_ = text;
    ++pasteboardChangeCount_;
    return true;
}

std::optional<std::string> SimDesktop::pasteboardString() {
    std::shared_lock lock(mutex_);
    return pasteboard_;
}

void SimDesktop::postDistributedNotification(const std::string& name) {
    std::vector<std::function<void()>> handlers;
    {
        std::unique_lock lock(mutex_);
        postedNotifications_.push_back(name);
        for (const auto& [token, observer] : distributedObservers_)
            if (observer.name == name) handlers.push_back(observer.handler);
    }
    for (const auto& handler : handlers) handler();
}

ObserverToken SimDesktop::observeDistributedNotification(const std::string& name, std::function<void()> handler) {
    std::unique_lock lock(mutex_);
    ObserverToken token = nextToken_++;
    distributedObservers_[token] = DistributedObserver{name, std::move(handler)};
    return token;
}

void SimDesktop::removeDistributedObserver(ObserverToken token) {
    std::unique_lock lock(mutex_);
    distributedObservers_.erase(token);
}

void SimDesktop::postAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority) {
    std::unique_lock lock(mutex_);
    announcements_.push_back(SimAnnouncement{text, priority});
}

std::string SimDesktop::bundleIdentifier() {
    std::shared_lock lock(mutex_);
    return bundleIdentifier_;
}

std::optional<std::string> SimDesktop::shortVersionString() {
    std::shared_lock lock(mutex_);
    return shortVersion_;
}

int SimDesktop::systemMajorVersion() {
    std::shared_lock lock(mutex_);
    return systemMajorVersion_;
}

void SimDesktop::activateSelf() {
    std::unique_lock lock(mutex_);
    ++activateSelfCount_;
}

void SimDesktop::hideSelf() {
    std::unique_lock lock(mutex_);
    ++hideSelfCount_;
}

void SimDesktop::terminateSelf() {
    std::unique_lock lock(mutex_);
    ++terminateSelfCount_;
}

}  // namespace swisky
