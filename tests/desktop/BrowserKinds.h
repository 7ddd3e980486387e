#pragma once

// The two browsers as types, for typed test suites named after them.

#include <gtest/gtest.h>

#include <string>

#include "Browsers.h"

namespace swisky::desktop {

struct FirefoxKind {
    static constexpr BrowserKind kind = BrowserKind::firefox;
};
struct ChromiumKind {
    static constexpr BrowserKind kind = BrowserKind::chromium;
};
using BrowserKinds = ::testing::Types<FirefoxKind, ChromiumKind>;
struct BrowserKindNames {
    template <typename Kind>
    static std::string GetName(int) {
        return browserName(Kind::kind);
    }
};

}  // namespace swisky::desktop
