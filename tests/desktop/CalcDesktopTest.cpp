#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "DesktopTestSupport.h"
#include "LibreOffice.h"
#include "TargetsScreenshot.h"
#include "foundation/UserDefaults.h"

// LibreOffice Calc (its GTK 3 build) on a sheet of one cell: the buttons that scroll and add sheet tabs
// are GTK's own inside Calc's tab bar, and report their frames from another origin than the bar. In
// the desktop-apps session, with the other real applications.
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr const char* kSheet = "Harbour";
constexpr auto kStartTime = 90s;
constexpr auto kGatherTime = 15s;

// A flat OpenDocument spreadsheet of one sheet.
void writeSpreadsheet(const std::string& path) {
    std::ofstream document(path);
    document << R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
  office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name=")" << kSheet << R"("><table:table-row><table:table-cell><text:p>tide</text:p></table:table-cell></table:table-row></table:table>
 </office:spreadsheet></office:body>
</office:document>
)";
}

class CalcDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!LibreOffice::isInstalled()) return;
        calc_ = std::make_unique<LibreOffice>();
        started_ = calc_->start("--calc", "harbour.fods", writeSpreadsheet) &&
                   waitUntil([] { return calc_->isFrontmostWithItsDocument() && hasAddButton(); }, kStartTime);
    }
    static void TearDownTestSuite() { calc_.reset(); }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        if (!LibreOffice::isInstalled()) GTEST_SKIP() << "soffice is not installed";
        ASSERT_TRUE(started_) << "Calc did not show its sheet in time";
        ASSERT_TRUE(calc_->isRunning());
    }

    static std::optional<AccessibilityElementSet> gather() { return gatherAllElementsOf(calc_->pid(), kGatherTime); }

    static bool hasAddButton() {
        auto elements = gather();
        return elements && findTitled(*elements, Role::button, "Add");
    }

    static inline std::unique_ptr<LibreOffice> calc_;
    static inline bool started_ = false;
};

// The sheet-tab buttons are drawn on the row of the sheet tabs (whose frame is right); a frame a menu
// bar's height off put them over the status bar, where a click at "Add" clicked the status bar.
TEST_F(CalcDesktopTest, TheSheetTabButtonsAreOnTheRowOfTheSheetTabs) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets("targets-LibreOffice-Calc", *elements);
    const auto* tab = findTitled(*elements, Role::radioButton, kSheet);
    ASSERT_NE(tab, nullptr);
    for (const char* title : {"Move To Home", "Move Left", "Move Right", "Move To End", "Add"}) {
        SCOPED_TRACE(title);
        const auto* button = findTitled(*elements, Role::button, title);
        ASSERT_NE(button, nullptr);
        EXPECT_LE(std::abs(button->frame().midY() - tab->frame().midY()), 3) << "not on the sheet tabs' row";
        EXPECT_LT(button->frame().maxX(), tab->frame().minX() + 1) << "left of the tabs";
    }
}

}  // namespace
}  // namespace swisky::desktop
