#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace swisky {

// A value that tells its observers after each change. Setting the value it already holds is no
// change and tells nobody. Main thread only; an observer may remove itself or others while called.
template <class T>
class Published {
public:
    using Observer = std::function<void(const T&)>;
    using Token = std::uint64_t;

    explicit Published(T initial = {}) : value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }

    void set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        auto snapshot = observers_;
        for (auto& [token, observer] : snapshot)
            if (observers_.count(token)) observer(value_);
    }
    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    Token observe(Observer observer) {
        Token token = nextToken_++;
        observers_.emplace(token, std::move(observer));
        return token;
    }
    void removeObserver(Token token) { observers_.erase(token); }

private:
    T value_;
    std::map<Token, Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace swisky
