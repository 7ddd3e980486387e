#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include <tsl/ordered_set.h>

namespace swisky {

// An insertion-ordered set with hashed membership: building from a list keeps the first occurrence,
// appending an element already present changes nothing, filtering and sorting keep the order stable.
template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class OrderedSet {
public:
    using Storage = tsl::ordered_set<T, Hash, Equal, std::allocator<T>, std::vector<T>>;
    using const_iterator = typename Storage::const_iterator;
    using value_type = T;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> items) { append(items.begin(), items.end()); }
    template <class Range>
    static OrderedSet from(const Range& items) {
        OrderedSet set;
        set.append(std::begin(items), std::end(items));
        return set;
    }

    // True when the element was new.
    bool append(const T& item) { return storage_.insert(item).second; }
    bool append(T&& item) { return storage_.insert(std::move(item)).second; }
    template <class It>
    void append(It first, It last) {
        for (; first != last; ++first) storage_.insert(*first);
    }
    void formUnion(const OrderedSet& other) { append(other.begin(), other.end()); }
    OrderedSet unioned(const OrderedSet& other) const {
        OrderedSet result = *this;
        result.formUnion(other);
        return result;
    }

    template <class Predicate>
    OrderedSet filter(Predicate&& keep) const {
        OrderedSet result;
        for (const auto& item : storage_)
            if (keep(item)) result.storage_.insert(item);
        return result;
    }

    // Stable: equal elements keep their order.
    template <class Less>
    void sort(Less&& less) {
        std::vector<T> items(storage_.begin(), storage_.end());
        std::stable_sort(items.begin(), items.end(), less);
        storage_.clear();
        for (auto& item : items) storage_.insert(std::move(item));
    }

    bool contains(const T& item) const { return storage_.find(item) != storage_.end(); }
    // Position of an element, or -1.
    long indexOf(const T& item) const {
        auto it = storage_.find(item);
        return it == storage_.end() ? -1 : static_cast<long>(it - storage_.begin());
    }
    bool remove(const T& item) { return storage_.erase(item) > 0; }  // keeps the order of the rest
    void removeAll() { storage_.clear(); }

    std::size_t size() const { return storage_.size(); }
    bool empty() const { return storage_.empty(); }
    const T& operator[](std::size_t index) const { return *storage_.nth(index); }
    const T& front() const { return storage_.front(); }
    const T& back() const { return storage_.back(); }
    const_iterator begin() const { return storage_.begin(); }
    const_iterator end() const { return storage_.end(); }
    const std::vector<T>& elements() const { return storage_.values_container(); }

    // Equal when the same elements stand in the same order.
    friend bool operator==(const OrderedSet& a, const OrderedSet& b) { return a.elements() == b.elements(); }

private:
    Storage storage_;
};

}  // namespace swisky
