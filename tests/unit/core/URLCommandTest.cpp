#include <gtest/gtest.h>

#include <QString>

#include "core/URLCommand.h"

namespace swisky {
namespace {

TEST(URLCommand, CommandsByPrefixAndTheInputsState) {
    struct Case {
        const char* url;
        bool visible;
        URLCommand expected;
    };
    const Case cases[] = {
        {"swisky://openTheInput", false, URLCommand::open},
        {"swisky://openTheInput", true, URLCommand::none},
        {"swisky://closeTheInput", true, URLCommand::close},
        {"swisky://closeTheInput", false, URLCommand::none},
        {"swisky://toggleTheInput", false, URLCommand::toggle},
        {"swisky://toggleTheInput", true, URLCommand::toggle},
        // Further letters after a command still count as it.
        {"swisky://openTheInputPlease?with=x", false, URLCommand::open},
        {"swisky://toggleTheInput/more", true, URLCommand::toggle},
        // The comparison is on the whole text, case and all.
        {"swisky://opentheinput", false, URLCommand::none},
        {"SWISKY://openTheInput", false, URLCommand::none},
        {"swisky://open", false, URLCommand::none},
        {"swisky://", false, URLCommand::none},
        {"", false, URLCommand::none},
        {"https://openTheInput", false, URLCommand::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.visible ? " (shown)" : " (hidden)"));
        EXPECT_EQ(urlCommandFor(c.url, c.visible), c.expected);
    }
}

TEST(URLCommand, OnlyOpenAndToggleReadTheWithItem) {
    EXPECT_TRUE(urlCommandReadsWith(URLCommand::open));
    EXPECT_TRUE(urlCommandReadsWith(URLCommand::toggle));
    EXPECT_FALSE(urlCommandReadsWith(URLCommand::close));
    EXPECT_FALSE(urlCommandReadsWith(URLCommand::none));
}

TEST(URLCommand, WithQueryValue) {
    struct Case {
        const char* url;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"swisky://openTheInput?with=save", "save"},
        {"swisky://toggleTheInput?with=a%20b", "a b"},
        {"swisky://openTheInput?with=caf%C3%A9", "café"},
        {"swisky://openTheInput?with=a+b", "a+b"},
        {"swisky://openTheInput?with=one&with=two", "one"},
        {"swisky://openTheInput?other=1&with=second", "second"},
        {"swisky://openTheInput?with=", ""},
        {"swisky://openTheInput?with=a%3Db%26c", "a=b&c"},
        // No value: an item without "=", no such item, no query, or a URL that cannot be read.
        {"swisky://openTheInput?with", std::nullopt},
        {"swisky://openTheInput?with&with=later", std::nullopt},
        {"swisky://openTheInput?within=x", std::nullopt},
        {"swisky://openTheInput", std::nullopt},
        {"swisky://openTheInput?", std::nullopt},
        {"swisky://openTheInput?with=%ZZ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(withQueryValue(c.url), c.expected);
    }
}

// Whoever calls, The Input gets at most kMaxWithTextBytes of text, never a split character.
TEST(URLCommand, ALongWithTextIsCutAtACharacterBoundary) {
    std::string url = "swisky://openTheInput?with=" + std::string(1 << 20, 'a');
    EXPECT_EQ(withQueryValue(url), std::string(kMaxWithTextBytes, 'a'));
    EXPECT_EQ(urlCommandFor(url, false), URLCommand::open);

    std::string emoji;  // a woman technologist: four bytes, three, four
    for (int i = 0; i < 5000; ++i) emoji += "%F0%9F%91%A9%E2%80%8D%F0%9F%92%BB";
    auto text = withQueryValue("swisky://openTheInput?with=" + emoji);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), kMaxWithTextBytes);
    EXPECT_GT(text->size(), kMaxWithTextBytes - 4);
    EXPECT_EQ(QString::fromStdString(*text).toStdString(), *text) << "a character was split";
}

}  // namespace
}  // namespace swisky
