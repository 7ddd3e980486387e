#include "platform/GlobalShortcutRegistry.h"

#include "platform/Platform.h"

namespace swisky {

GlobalShortcutRegistry::GlobalShortcutRegistry(std::shared_ptr<GlobalShortcutBackend> backend)
    : backend_(std::move(backend)) {
    backend_->setKeyEvents({[this](const GlobalShortcut& shortcut) { keyDown(shortcut); },
                            [this](std::int64_t keyCode) { keyUp(keyCode); }});
}

GlobalShortcutRegistry::~GlobalShortcutRegistry() {
    backend_->setKeyEvents({});
    for (auto& [name, entry] : entries_) release(entry);
    if (defaults_) defaults_->removeObserver(defaultsToken_);
}

GlobalShortcutRegistry& GlobalShortcutRegistry::shared() { return Platform::current().globalShortcuts(); }

void GlobalShortcutRegistry::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (auto& [name, entry] : entries_) regrab(entry);
}

void GlobalShortcutRegistry::removeAllHandlers() {
    for (auto& [name, entry] : entries_) {
        entry.handlers.clear();
        regrab(entry);
    }
}

void GlobalShortcutRegistry::onKeyDown(const GlobalShortcutName& name, Handler handler) {
    watchDefaults();
    storeGlobalShortcutDefaultIfUnset(*defaults_, name);
    auto& entry = entries_[name.name];
    entry.name = name;
    entry.handlers.push_back(std::move(handler));
    regrab(entry);
}

std::size_t GlobalShortcutRegistry::handlerCount(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? 0 : found->second.handlers.size();
}

GlobalShortcutGrab GlobalShortcutRegistry::grabState(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? GlobalShortcutGrab::none : found->second.state;
}

void GlobalShortcutRegistry::observeGrabState(std::function<void(const std::string&)> observer) {
    observers_.push_back(std::move(observer));
}

bool GlobalShortcutRegistry::keyDown(const GlobalShortcut& shortcut) {
    if (!enabled_) return false;
    for (auto& [name, entry] : entries_) {
        if (entry.grabbed != shortcut || entry.handlers.empty()) continue;
        // A key already down is auto-repeating: the press was handled when it went down.
        if (!keysDown_.insert(shortcut.keyCode).second) return true;
        // A copy: a handler may remove or add handlers.
        auto handlers = entry.handlers;
        for (auto& handler : handlers) handler();
        return true;
    }
    return false;
}

void GlobalShortcutRegistry::keyUp(std::int64_t keyCode) { keysDown_.erase(keyCode); }

// The store is watched from the first handler on, and watched anew when another store was
// installed meanwhile.
void GlobalShortcutRegistry::watchDefaults() {
    auto current = UserDefaults::standardPointer();
    if (current == defaults_) return;
    if (defaults_) defaults_->removeObserver(defaultsToken_);
    defaults_ = std::move(current);
    defaultsToken_ = defaults_->observe([this](const std::string& key) { storedValueChanged(key); });
}

void GlobalShortcutRegistry::storedValueChanged(const std::string& key) {
    for (auto& [name, entry] : entries_)
        if (globalShortcutDefaultsKey(name) == key) regrab(entry);
}

// Lets go of what the entry holds and takes what it should hold now.
void GlobalShortcutRegistry::regrab(Entry& entry) {
    std::optional<GlobalShortcut> wanted;
    if (enabled_ && !entry.handlers.empty() && defaults_) wanted = currentGlobalShortcut(*defaults_, entry.name);
    if (wanted && wanted == entry.grabbed && entry.state == GlobalShortcutGrab::grabbed) return;
    release(entry);
    if (!wanted) {
        setState(entry, GlobalShortcutGrab::none);
        return;
    }
    auto state = backend_->grab(*wanted);
    if (state == GlobalShortcutGrab::grabbed) entry.grabbed = wanted;
    setState(entry, state);
}

void GlobalShortcutRegistry::release(Entry& entry) {
    if (!entry.grabbed) return;
    backend_->ungrab(*entry.grabbed);
    keysDown_.erase(entry.grabbed->keyCode);
    entry.grabbed.reset();
}

void GlobalShortcutRegistry::setState(Entry& entry, GlobalShortcutGrab state) {
    entry.state = state;
    auto observers = observers_;
    for (auto& observer : observers) observer(entry.name.name);
}

}  // namespace swisky
