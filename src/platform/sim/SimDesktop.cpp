#include "platform/sim/SimDesktop.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/UsKeyboardLayout.h"
#include "platform/sim/SimFixtureLoader.h"

namespace swisky {

namespace {

std::uint64_t nextDesktopSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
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

// Copied out so the taps run without the lock held.
std::vector<std::shared_ptr<SimEventTap>> SimDesktop::liveTaps() const {
    std::vector<std::shared_ptr<SimEventTap>> taps;
    std::shared_lock lock(mutex_);
    for (const auto& weak : taps_)
        if (auto tap = weak.lock()) taps.push_back(std::move(tap));
    return taps;
}

}  // namespace swisky
