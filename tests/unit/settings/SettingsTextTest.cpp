#include <gtest/gtest.h>

#include "settings/SettingControls.h"
#include "settings/SettingsText.h"

namespace swisky {
namespace {

TEST(SettingsTextTest, BackquotedSpansBecomeMonospacedAndTheRestIsEscaped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"use \"`hf`\"", "use &quot;<span style=\"font-family:monospace\">hf</span>&quot;"},
        {"`a` and `b`", "<span style=\"font-family:monospace\">a</span> and <span style=\"font-family:monospace\">b</span>"},
        {"<b>not bold</b> & co", "&lt;b&gt;not bold&lt;/b&gt; &amp; co"},
        {"`<i>`", "<span style=\"font-family:monospace\">&lt;i&gt;</span>"},
        // An unpaired backquote stays a backquote.
        {"`a` b`c", "<span style=\"font-family:monospace\">a</span> b`c"},
        {"one\n\ntwo", "one<br><br>two"},
        {"\u2318C", "\u2318C"},
    };
    for (const auto& [text, html] : cases) EXPECT_EQ(markupWithMonospace(text).toStdString(), html) << text;
}

TEST(SliderRangeTest, PositionsLandExactlyOnTheValuesPresetsCompare) {
    SliderRange opacity{0, 1, 1000}, corner{0, 15, 1500}, border{0, 10, 1000}, textSize{12, 48, 9};
    EXPECT_EQ(opacity.valueAt(900), 0.9);
    EXPECT_EQ(opacity.valueAt(970), 0.97);
    EXPECT_EQ(corner.valueAt(600), 6);
    EXPECT_EQ(corner.valueAt(940), 9.4);
    EXPECT_EQ(border.valueAt(43), 0.43);
    EXPECT_EQ(textSize.valueAt(1), 16);
    EXPECT_EQ(textSize.valueAt(5), 32);
    EXPECT_EQ(textSize.positionOf(32, 16), 5);
}

TEST(SliderRangeTest, ValuesOutsideTheRangeOrNotFiniteShowAtTheNearestEndOrTheDefault) {
    SliderRange hue{0, 1, 1000};
    EXPECT_EQ(hue.positionOf(7, 0.28), 1000);
    EXPECT_EQ(hue.positionOf(-1, 0.28), 0);
    EXPECT_EQ(hue.positionOf(std::numeric_limits<double>::quiet_NaN(), 0.28), 280);
    EXPECT_EQ(hue.positionOf(std::numeric_limits<double>::infinity(), 0.28), 280);
    EXPECT_EQ(hue.positionOf(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace swisky
