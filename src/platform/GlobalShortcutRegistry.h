#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/GlobalShortcut.h"
#include "platform/GlobalShortcutBackend.h"
#include "foundation/UserDefaults.h"

namespace swisky {

// The named global shortcuts. A name's shortcut lives in the user defaults (its stored form is in
// core/GlobalShortcut.h); while the registry is enabled and the name has key-down handlers, its
// shortcut is grabbed from the desktop, and grabbed again at once when the stored shortcut changes.
// Handlers run on the main thread, once per press: auto-repeat does not call them again.
// Main thread only; the stored shortcuts are written on the main thread too.
class GlobalShortcutRegistry {
public:
    using Handler = std::function<void()>;

    explicit GlobalShortcutRegistry(std::shared_ptr<GlobalShortcutBackend> backend);
    ~GlobalShortcutRegistry();
    GlobalShortcutRegistry(const GlobalShortcutRegistry&) = delete;
    GlobalShortcutRegistry& operator=(const GlobalShortcutRegistry&) = delete;

    // The registry of the installed platform.
    static GlobalShortcutRegistry& shared();

    // Off: every shortcut is let go and no handler runs; on (the initial state): grabbed again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void removeAllHandlers();
    // Stores the name's default when nothing is stored for it yet.
    void onKeyDown(const GlobalShortcutName& name, Handler handler);
    std::size_t handlerCount(const std::string& name) const;

    // Where the name's shortcut stands; `taken` is what a recorder shows as already in use.
    GlobalShortcutGrab grabState(const std::string& name) const;
    // Called with the name each time its grab state may have changed.
    void observeGrabState(std::function<void(const std::string& name)> observer);

    // A key of the desktop, as the backend reports it; also for key events that reach Swisky's own
    // windows while they hold the keyboard. Answers whether a handler ran.
    bool keyDown(const GlobalShortcut& shortcut);
    void keyUp(std::int64_t keyCode);

private:
    struct Entry {
        GlobalShortcutName name;
        std::vector<Handler> handlers;
        std::optional<GlobalShortcut> grabbed;
        GlobalShortcutGrab state = GlobalShortcutGrab::none;
    };

    void watchDefaults();
    void storedValueChanged(const std::string& key);
    void regrab(Entry& entry);
    void release(Entry& entry);
    void setState(Entry& entry, GlobalShortcutGrab state);

    std::shared_ptr<GlobalShortcutBackend> backend_;
    bool enabled_ = true;
    std::map<std::string, Entry> entries_;
    std::set<std::int64_t> keysDown_;
    std::vector<std::function<void(const std::string&)>> observers_;
    std::shared_ptr<UserDefaults> defaults_;
    UserDefaults::Token defaultsToken_ = 0;
};

}  // namespace swisky
