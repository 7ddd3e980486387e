#include <gtest/gtest.h>

#include "platform/linux/AtspiRoles.h"
#include "platform/linux/AtspiToolkitRules.h"

namespace swisky {
namespace {

// The rows go by the toolkit's name and version as its application reports them on the bus.
TEST(AtspiToolkitRulesTest, RowsGoByToolkitNameAndVersion) {
    const auto& gtk4 = atspiToolkitRules("GTK", "4.8.3");
    EXPECT_TRUE(gtk4.showingOnlyOnWindows);
    EXPECT_TRUE(gtk4.classNamesAsNames);
    EXPECT_FALSE(gtk4.quickObjectCache);
    const auto& gtk3 = atspiToolkitRules("gtk", "3.24.38");
    EXPECT_TRUE(gtk3.quickObjectCache);
    EXPECT_FALSE(gtk3.classNamesAsNames);
    EXPECT_TRUE(atspiToolkitRules("Qt", "6.4.2").crashesOnGetAll);
    EXPECT_FALSE(atspiToolkitRules("Gecko", "115").quickObjectCache);
}

// GTK 4 gives check boxes and switches one role number: each asks for its own description there.
TEST(AtspiToolkitRulesTest, GtkFourCheckBoxesDoNotShareTheirRoleDescription) {
    EXPECT_FALSE(atspiToolkitRules("GTK", "4.8.3").sharesRoleDescription(atspiRole::checkBox));
    EXPECT_TRUE(atspiToolkitRules("GTK", "4.8.3").sharesRoleDescription(atspiRole::pushButton));
    EXPECT_TRUE(atspiToolkitRules("gtk", "3.24.38").sharesRoleDescription(atspiRole::checkBox));
    EXPECT_TRUE(atspiToolkitRules("Qt", "6.4.2").sharesRoleDescription(atspiRole::checkBox));
}

}  // namespace
}  // namespace swisky
