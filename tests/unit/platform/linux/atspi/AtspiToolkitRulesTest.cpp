#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiToolkitRules.h"

namespace swisky {
namespace {

// The rows go by the toolkit's name and version as its application reports them on the bus.
TEST(AtspiToolkitRulesTest, RowsGoByToolkitNameAndVersion) {
    const auto& gtk4 = atspiToolkitRules("GTK", "4.8.3");
    EXPECT_TRUE(gtk4.showingOnlyOnWindows);
    EXPECT_TRUE(gtk4.classNamesAsNames);
    EXPECT_FALSE(gtk4.quickObjectCache);
    EXPECT_TRUE(gtk4.comboBoxMembersInABox);
    const auto& gtk3 = atspiToolkitRules("gtk", "3.24.38");
    EXPECT_TRUE(gtk3.quickObjectCache);
    EXPECT_FALSE(gtk3.classNamesAsNames);
    EXPECT_FALSE(gtk3.comboBoxMembersInABox);
    EXPECT_TRUE(atspiToolkitRules("Qt", "6.4.2").crashesOnGetAll);
    EXPECT_FALSE(atspiToolkitRules("Gecko", "115").quickObjectCache);
    EXPECT_TRUE(atspiToolkitRules("Gecko", "153").showsPagesAsDocuments);
    EXPECT_TRUE(atspiToolkitRules("Chromium", "156").showsPagesAsDocuments);
    EXPECT_FALSE(atspiToolkitRules("gtk", "3.24.38").showsPagesAsDocuments);
}

// GTK 4 gives check boxes and switches one role number: each asks for its own description there.
TEST(AtspiToolkitRulesTest, GtkFourCheckBoxesDoNotShareTheirRoleDescription) {
    EXPECT_FALSE(atspiToolkitRules("GTK", "4.8.3").sharesRoleDescription(atspiRole::checkBox));
    EXPECT_TRUE(atspiToolkitRules("GTK", "4.8.3").sharesRoleDescription(atspiRole::pushButton));
    EXPECT_TRUE(atspiToolkitRules("gtk", "3.24.38").sharesRoleDescription(atspiRole::checkBox));
    EXPECT_TRUE(atspiToolkitRules("Qt", "6.4.2").sharesRoleDescription(atspiRole::checkBox));
}

// GTK 4.8's entries answer a whole text asked "to the end" (-1) with nothing; they clamp a larger end.
TEST(AtspiToolkitRulesTest, GtkFourEntriesAreAskedForTheirTextUpToTheLargestOffset) {
    EXPECT_EQ(atspiToolkitRules("GTK", "4.8.3").wholeTextEnd(), std::numeric_limits<std::int32_t>::max());
    for (const auto& [name, version] : {std::pair{"gtk", "3.24.38"}, {"GTK", "3.24.38"}, {"Qt", "6.4.2"}, {"Gecko", "115"}, {"", ""}})
        EXPECT_EQ(atspiToolkitRules(name, version).wholeTextEnd(), -1) << name << " " << version;
}

}  // namespace
}  // namespace swisky
