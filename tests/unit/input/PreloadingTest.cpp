#include <gtest/gtest.h>

#include "input/LiveSearch.h"
#include "input/ToggleTheInput.h"
#include "support/ElementRecords.h"
#include "TheInputFixture.h"

namespace swisky {
namespace {

using testing::makeElement;
using testing::titles;

class PreloadingTest : public testing::TheInputTest {
protected:
    // A focused, frontmost application whose window holds buttons with these titles.
    SimProcess stageApp(pid_t pid, const std::vector<std::string>& buttons) {
        auto app = sim->addProcess(pid, "com.example.App" + std::to_string(pid), "App");
        auto window = app.addWindow();
        window.setFrame(CGRectMake(100, 100, 800, 600));
        double x = 110;
        for (const auto& title : buttons) {
            window.addChild({{"AXRole", "AXButton"}, {"AXTitle", title}}).setFrame(CGRectMake(x, 120, 60, 20));
            x += 70;
        }
        sim->setFocusedApplication(pid);
        sim->setFrontmost(pid);
        return app;
    }

    // Lets the newest gathering end and its result reach the main thread.
    void finishGathering() {
        preloadingTask()->wait();
        loop->drain();
    }

    std::vector<std::string> targetTitles() const {
        AccessibilityElementSet shown;
        for (const auto& target : engine->targets()) shown.append(target.element);
        return titles(shown);
    }
};

TEST_F(PreloadingTest, ToggleOpensGathersAndSearchesTheTextTypedMeanwhile) {
    stageApp(100, {"Save", "Open", "Save As"});
    ASSERT_TRUE(toggleTheInput(*engine, *theInput));
    EXPECT_TRUE(theInput->isVisible());
    EXPECT_EQ(engine->axFrontmostApplicationPID(), 100);
    EXPECT_TRUE(theInput->showPreloading.get());
    theInput->value = "  save ";  // typed before the elements arrive: nothing to search yet
    EXPECT_TRUE(engine->targets().empty());

    finishGathering();
    EXPECT_FALSE(theInput->showPreloading.get());
    EXPECT_EQ(titles(engine->allElements()), (std::vector<std::string>{"Save", "Open", "Save As"}));
    EXPECT_EQ(targetTitles(), (std::vector<std::string>{"Save", "Save As"})) << "searched trimmed, as typing would";

    theInput->value = "open";
    EXPECT_EQ(targetTitles(), (std::vector<std::string>{"Open"}));

    ASSERT_TRUE(toggleTheInput(*engine, *theInput));
    EXPECT_FALSE(theInput->isVisible());
    EXPECT_TRUE(preloadingTask()->isCancelled());
    EXPECT_TRUE(engine->allElements().empty());
}

TEST_F(PreloadingTest, HidingWhileGatheringDropsTheResultAndClearsTheSpinner) {
    stageApp(100, {"Save"});
    toggleTheInput(*engine, *theInput);
    theInput->value = "save";
    toggleTheInput(*engine, *theInput);
    finishGathering();
    EXPECT_FALSE(theInput->showPreloading.get());
    EXPECT_TRUE(engine->allElements().empty());
    EXPECT_TRUE(engine->targets().empty());
}

TEST_F(PreloadingTest, OpenCloseOpenStoresOnlyTheNewestTasksElements) {
    stageApp(100, {"Old"});
    toggleTheInput(*engine, *theInput);
    Task first = preloadingTask();
    first->wait();  // its result is on its way to the main thread, not yet there
    toggleTheInput(*engine, *theInput);
    stageApp(200, {"New"});
    toggleTheInput(*engine, *theInput);
    Task second = preloadingTask();
    EXPECT_TRUE(first->isCancelled());
    EXPECT_FALSE(second->isCancelled());

    theInput->value = "*";
    finishGathering();
    EXPECT_EQ(titles(engine->allElements()), (std::vector<std::string>{"New"}));
    EXPECT_EQ(targetTitles(), (std::vector<std::string>{"New"}));
}

TEST_F(PreloadingTest, TheShortcutHandlerTogglesWithWhatItWasMadeWith) {
    stageApp(100, {"Save"});
    auto handler = toggleShortcutKeyDown(engine, theInput);
    handler();
    EXPECT_TRUE(theInput->isVisible());
    handler();
    EXPECT_FALSE(theInput->isVisible());
    toggleShortcutKeyDown(nullptr, theInput)();
    EXPECT_FALSE(theInput->isVisible()) << "nothing happens without an engine";
}

TEST_F(PreloadingTest, WithoutAFocusedApplicationTheInputStillOpensAndGathersForNoProcess) {
    sim->setFocusedApplication({});
    toggleTheInput(*engine, *theInput);
    EXPECT_TRUE(theInput->isVisible());
    EXPECT_FALSE(engine->axFrontmostApplicationPID());
    ASSERT_TRUE(preloadingTask());
    finishGathering();
    EXPECT_FALSE(theInput->showPreloading.get());
}

TEST(TrimmedSearchText, TrimsSpacesAndTabsButNotLineBreaks) {
    struct Case {
        std::string text, trimmed;
    };
    for (const auto& c : {Case{" word ", "word"}, Case{"\t a b \t", "a b"}, Case{"   ", ""}, Case{" * ", "*"},
                          Case{"\nx\n", "\nx\n"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmedSearchText(c.text), c.trimmed);
    }
}

// Whatever the user pastes, the live search answers and The Input stays usable.
TEST_F(PreloadingTest, HostileTextsAreSearchedWithoutHarm) {
    engine->setAllElements(AccessibilityElementSet{makeElement({.title = "a(b)*c", .position = {10, 10}}),
                                                   makeElement({.title = "plain", .position = {30, 10}})});
    for (auto flavour : {FuzzyMatchingFlavor::swiskyClassic, FuzzyMatchingFlavor::swiskyExtended}) {
        Settings::fuzzyMatchingFlavor().set(flavour);
        for (const std::string& text : {std::string("a(b)*c"), std::string("(?<=x)[[:^alpha:]]{99999}\\"),
                                        std::string(".*+?^$|\\Q\\E"), std::string("bad\xff\xfe utf\xc3"),
                                        std::string(10000, 'a'), std::string(5000, '(')}) {
            theInput->value = text;
            SUCCEED();
        }
        theInput->value = "a(b)*c";
        EXPECT_EQ(targetTitles(), (std::vector<std::string>{"a(b)*c"}));
        theInput->value = "";
    }
}

}  // namespace
}  // namespace swisky
