#include "input/VimKey.h"

#include <gtest/gtest.h>

#include <set>

namespace swisky {
namespace {

TEST(VimKey, EveryRawValueIsDistinctAndMapsBack) {
    std::set<std::string_view> seen;
    for (VimKey key : allVimKeys()) {
        EXPECT_TRUE(seen.insert(rawValue(key)).second) << rawValue(key);
        EXPECT_EQ(vimKeyFromRawValue(rawValue(key)), key) << rawValue(key);
    }
}

TEST(VimKey, FromText) {
    struct Case {
        std::string_view text;
        std::optional<VimKey> expected;
    };
    const std::vector<Case> cases{
        {"8", VimKey::eight},       {"0", VimKey::zero},         {"eight", std::nullopt},
        {"zero", std::nullopt},     {"controlB", VimKey::controlB}, {"controlb", std::nullopt},
        {"return", VimKey::return_}, {"delete", VimKey::delete_}, {"return_", std::nullopt},
        {"A", VimKey::A},           {"a", VimKey::a},            {"K", std::nullopt},
        {"Q", std::nullopt},        {"m", std::nullopt},         {"k", VimKey::k},
        {"M", VimKey::M},           {"", std::nullopt},          {" a", std::nullopt},
        {"a ", std::nullopt},       {"10", std::nullopt},        {"shiftUpArrow", VimKey::shiftUpArrow},
    };
    for (const auto& c : cases) EXPECT_EQ(vimKeyFromRawValue(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace swisky
