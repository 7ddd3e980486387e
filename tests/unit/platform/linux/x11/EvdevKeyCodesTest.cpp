#include <gtest/gtest.h>

#include <set>

#include "platform/LayoutKey.h"
#include "platform/UsKeyboardLayout.h"
#include "platform/linux/x11/EvdevKeyCodes.h"

namespace swisky {
namespace {

// Every layout key's place must exist on X and lead back to the same virtual key code; a typo in
// the table shows up as a missing or shared X key code.
TEST(EvdevKeyCodesTest, EveryUsKeyHasItsOwnXKeyCodeAndMapsBack) {
    std::set<unsigned> used;
    for (auto key : allLayoutKeys()) {
        SCOPED_TRACE(std::string(layoutKeyName(key)));
        auto code = usKeyCodeOf(key);
        ASSERT_TRUE(code);
        auto xKey = xKeyCodeOfVirtualKey(*code);
        ASSERT_TRUE(xKey);
        EXPECT_EQ(virtualKeyOfXKeyCode(*xKey), code);
        used.insert(*xKey);
    }
    EXPECT_EQ(used.size(), kLayoutKeyCount - 3) << "only the three JIS keys share places with US keys";
}

TEST(EvdevKeyCodesTest, CodesOutsideTheTableHaveNoKey) {
    EXPECT_FALSE(xKeyCodeOfVirtualKey(0x34));
    EXPECT_FALSE(xKeyCodeOfVirtualKey(200));
    EXPECT_FALSE(virtualKeyOfXKeyCode(0));
    EXPECT_FALSE(virtualKeyOfXKeyCode(1000));
}

}  // namespace
}  // namespace swisky
