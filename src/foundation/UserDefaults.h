#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace swisky {

// The user-defaults store: one value per key. Safe to read from any thread; observers are called
// on the writer's thread after the write. Once removeObserver returns, the observer is not called
// again; called outside any observer call, it has also waited for the observer's calls on other
// threads to end, so the observer may capture what its owner destroys next.
class UserDefaults {
public:
    using Observer = std::function<void(const std::string& key)>;
    using Token = std::uint64_t;

    virtual ~UserDefaults() = default;

    std::optional<Value> object(const std::string& key) const;
    void set(const std::string& key, const Value& value);
    void remove(const std::string& key);
    bool contains(const std::string& key) const { return object(key).has_value(); }

    Token observe(Observer observer);
    void removeObserver(Token token);

    static UserDefaults& standard();
    // The same store, for an owner that must outlive a later install of another one.
    static std::shared_ptr<UserDefaults> standardPointer();
    static void install(std::shared_ptr<UserDefaults> defaults);

protected:
    // Called with the lock held, after the in-memory map has changed.
    virtual void persist(const std::string& key, const std::optional<Value>& value) = 0;
    void load(std::map<std::string, Value> values);

private:
    void notify(const std::string& key);
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::mutex observersMutex_;
    struct Registration;
    std::map<Token, std::shared_ptr<Registration>> observers_;
    Token nextToken_ = 1;
};

// Kept in memory only: for tests.
class MemoryUserDefaults : public UserDefaults {
protected:
    void persist(const std::string&, const std::optional<Value>&) override {}
};

// Kept with QSettings in the user's configuration directory (a JSON file, so types survive).
class PersistentUserDefaults : public UserDefaults {
public:
    // The file defaults to <config>/swisky/defaults.json.
    explicit PersistentUserDefaults(std::optional<std::string> path = std::nullopt);
    ~PersistentUserDefaults() override;
    std::string path() const;

protected:
    void persist(const std::string& key, const std::optional<Value>& value) override;

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace swisky
