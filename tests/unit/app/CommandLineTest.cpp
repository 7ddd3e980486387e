#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace swisky {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, Actions) {
    struct Case {
        std::vector<std::string> arguments;
        Action expected;
    };
    const Case cases[] = {
        {{}, Action::run},
        {{"swisky://openTheInput?with=save"}, Action::run},
        {{"Swisky://toggleTheInput"}, Action::run},
        {{"--help"}, Action::help},
        {{"-h"}, Action::help},
        {{"--version"}, Action::version},
        {{"swisky://openTheInput", "--help"}, Action::help},
        {{"--verbose"}, Action::usageError},
        {{"-"}, Action::usageError},
        {{"https://example.org"}, Action::usageError},
        {{"openTheInput"}, Action::usageError},
        {{"swisky://openTheInput", "extra"}, Action::usageError},
        {{"swisky://bogusCommand"}, Action::usageError},
        {{"swisky://"}, Action::usageError},
        {{"swisky://openTheInput?with=%zz"}, Action::usageError},
        {{"swisky://open TheInput"}, Action::usageError},
        {{"swisky://closeTheInput", "swisky://bogusCommand"}, Action::usageError},
        {{"swisky://openTheInputNow"}, Action::run},  // a command is read by its prefix
        {{"swisky://toggleTheInput?with=a%20b"}, Action::run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        auto line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.expected);
        EXPECT_EQ(line.action == Action::usageError, !line.error.empty());
    }
}

TEST(CommandLine, AnUnknownCommandOrAMalformedURLSaysWhich) {
    EXPECT_NE(parseCommandLine({"swisky://bogusCommand"}).error.find("unknown command: swisky://bogusCommand"),
              std::string::npos);
    EXPECT_NE(parseCommandLine({"swisky://openTheInput?with=%zz"}).error.find("malformed URL"), std::string::npos);
}

TEST(CommandLine, URLsAreKeptInOrder) {
    auto line = parseCommandLine({"swisky://openTheInput?with=a", "swisky://closeTheInput"});
    EXPECT_EQ(line.urls, (std::vector<std::string>{"swisky://openTheInput?with=a", "swisky://closeTheInput"}));
}

TEST(CommandLine, AnOverlongURLIsRefusedWithItsLength) {
    std::string url = "swisky://openTheInput?with=" + std::string(1 << 20, 'a');
    auto line = parseCommandLine({url});
    EXPECT_EQ(line.action, Action::usageError);
    EXPECT_NE(line.error.find(std::to_string(url.size())), std::string::npos) << line.error;
}

TEST(CommandLine, TheUsageLineNamesEveryOption) {
    for (const char* option : {"--help", "--version"}) EXPECT_NE(usageLine().find(option), std::string::npos);
    EXPECT_EQ(helpText().rfind(usageLine(), 0), 0u);
}

}  // namespace
}  // namespace swisky
