#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "platform/KeyboardLayout.h"
#include "platform/Platform.h"
#include "platform/UsKeyboardLayout.h"

namespace swisky::desktop {
namespace {

KeyboardLayoutBackend& layout() { return *Platform::current().backends().keyboardLayout; }

// The three JIS keys that share codes with US keys map back to those keys, so they are left out.
bool sharesUsCode(LayoutKey key) {
    return key == LayoutKey::jisAtSign || key == LayoutKey::jisCaret || key == LayoutKey::jisColon;
}

TEST(KeyboardLayoutDesktopTest, EveryKeyRoundTripsOnTheUsLayout) {
    for (auto key : allLayoutKeys()) {
        if (sharesUsCode(key)) continue;
        SCOPED_TRACE(std::string(layoutKeyName(key)));
        auto code = layout().keyCodeOf(key);
        ASSERT_TRUE(code);
        EXPECT_EQ(code, usKeyCodeOf(key));
        EXPECT_EQ(layout().layoutKeyOf(*code), key);
    }
}

// Switches the X server's layout for one test and back again.
class GermanLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runTool("setxkbmap", {"de"})); }
    void TearDown() override { runTool("setxkbmap", {"us"}); }
};

TEST_F(GermanLayoutTest, CharacterKeysFollowWhatTheyTypeAndOtherKeysTheirPlace) {
    constexpr CGKeyCode kUsY = 0x10, kUsZ = 0x06, kUsA = 0x00, kUsSemicolon = 0x29, kF1 = 0x7A;
    EXPECT_EQ(layout().layoutKeyOf(kUsY), LayoutKey::z);
    EXPECT_EQ(layout().layoutKeyOf(kUsZ), LayoutKey::y);
    EXPECT_EQ(layout().layoutKeyOf(kUsA), LayoutKey::a);
    EXPECT_EQ(layout().keyCodeOf(LayoutKey::z), kUsY);
    EXPECT_EQ(layout().keyCodeOf(LayoutKey::y), kUsZ);
    EXPECT_EQ(layout().layoutKeyOf(kF1), LayoutKey::f1);
    // The key that types "ö" types no US character: the caller falls back to the key at its place.
    EXPECT_FALSE(layout().layoutKeyOf(kUsSemicolon));
    EXPECT_EQ(layoutKeyForKeyCode(kUsSemicolon), LayoutKey::semicolon);
    // "-" sits where the US slash is.
    EXPECT_EQ(layout().keyCodeOf(LayoutKey::minus), CGKeyCode{0x2C});
}

}  // namespace
}  // namespace swisky::desktop
