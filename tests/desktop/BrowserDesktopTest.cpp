#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BrowserKinds.h"
#include "Browsers.h"
#include "DesktopTestSupport.h"
#include "TargetsScreenshot.h"
#include "engine/SearchEngine.h"
#include "foundation/UserDefaults.h"

// Firefox and Chromium showing a local page of 300 links and buttons: the first gathering after the
// browser starts holds the page, with the roles the page gives its controls, where they are drawn.
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr int kControls = 300;
constexpr auto kStartTime = 60s;
constexpr auto kGatherTime = 15s;
// How long the page is on the screen before the first gathering, as a user would take.
constexpr std::chrono::seconds kOnScreenBeforeGathering{3};
// A gathering that waits for a page still to come goes on until the last reading that fits in its 1.5 s.
constexpr std::chrono::seconds kWaitedForThePage{1};


bool isShowingItsPage(const Browser& browser) {
    return activeWindowTitle().find(browser.pageTitle()) != std::string::npos && isFrontmostOnTheBus(browser.pid());
}

// One browser per suite, brought up before its tests and stopped after them, so that the other one
// never stands in front; the first gathering is made once its page has been on screen for a moment,
// as a user opening The Input right after starting it would.
template <typename Kind>
class BrowserDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        browser_ = std::make_unique<Browser>(Kind::kind, kControls);
        if (!browser_->isInstalled()) return;
        started_ = browser_->start() && waitUntil([] { return isShowingItsPage(*browser_); }, kStartTime);
        if (!started_) return;
        runEventsFor(kOnScreenBeforeGathering);
        firstGathering_ = gather();
    }
    static void TearDownTestSuite() {
        browser_.reset();
        firstGathering_.reset();
        started_ = false;
    }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        if (!browser_->isInstalled()) GTEST_SKIP() << browserProgram(Kind::kind) << " is not installed";
        ASSERT_TRUE(started_) << browserName(Kind::kind) << " did not show its page in time";
        ASSERT_TRUE(browser_->isRunning());
    }

    static std::optional<AccessibilityElementSet> gather() { return gatherAllElementsOf(browser_->pid(), kGatherTime); }

    static inline std::unique_ptr<Browser> browser_;
    static inline bool started_ = false;
    static inline std::optional<AccessibilityElementSet> firstGathering_;
};

TYPED_TEST_SUITE(BrowserDesktopTest, BrowserKinds, BrowserKindNames);

TYPED_TEST(BrowserDesktopTest, FirstGatheringHoldsThePageWithTheRolesOfItsControls) {
    // Firefox computes a page's frames, names and states for the accessibility bus only once a client
    // first asks for each, and then takes a while: without asking early the first gathering came back
    // with nameless controls, or without the page, on a loaded machine.
    ASSERT_TRUE(this->firstGathering_) << "the first gathering never came back";
    const auto& elements = *this->firstGathering_;
    SCOPED_TRACE(describe(elements));
    saveScreenshotWithTargets(std::string("targets-") + browserName(TypeParam::kind) + "-first-gathering", elements);
    int links = 0, buttons = 0;
    for (const auto& element : elements) {
        auto title = element.title().value_or("");
        if (element.role() == Role::link && title.starts_with("Link ")) ++links;
        if (element.role() == Role::button && title.starts_with("Button ")) ++buttons;
        // Browsers give buttons the hyperlink interface; a page's button stays a button all the same.
        EXPECT_FALSE(element.role() == Role::link && title.starts_with("Button ")) << title;
    }
    // The page fits on the screen but for a few rows at its end.
    EXPECT_GE(links, kControls / 2 - 30);
    EXPECT_GE(buttons, kControls / 2 - 30);
    EXPECT_NE(findTitled(elements, Role::button, "Back"), nullptr);
    EXPECT_NE(findTitled(elements, Role::button, "Reload"), nullptr);
    // Firefox tells where a text is drawn only some time after a client first asks: asked early.
    const auto heading = "Page of " + std::to_string(kControls) + " controls";
    auto onHeading = std::find_if(elements.begin(), elements.end(), [&](const auto& element) { return element.value() == heading; });
    ASSERT_NE(onHeading, elements.end());
    EXPECT_LT(onHeading->size().width, 600) << "the heading's Target spans its block";
}

TYPED_TEST(BrowserDesktopTest, AClickAtAGatheredFrameLandsOnThatButton) {
    auto elements = this->gather();
    ASSERT_TRUE(elements);
    const auto* button = findTitled(*elements, Role::button, "Button 7");
    ASSERT_NE(button, nullptr);
    clickAt(centreOf(*button));
    EXPECT_TRUE(waitUntil([] { return activeWindowTitle().find("clicked Button 7") != std::string::npos; }, 10s))
        << activeWindowTitle();
    saveScreenshotWithTargets(std::string("targets-") + browserName(TypeParam::kind), *elements);
}

// A field is found by its placeholder, a select by the option it shows; a line of text is one Target, however the browser splits it
// (Chromium lists a paragraph and the static pieces of its text, and the line breaks between fields;
// it repeats a cell's text in a static text inside it); a heading's text has its Target, on the text
// (Firefox keeps it in the heading, which is passed through, with no child for it); the text around an
// emphasis has its Target, with one blank where the emphasis was (Firefox makes only the emphasis a
// child); a label around a field is no Target beside the field; a block quote's text and a list
// item's text beside its link have their Targets (Firefox keeps them in the block).
TYPED_TEST(BrowserDesktopTest, FieldsByPlaceholderAndEachLineOfTextOnce) {
    auto elements = this->gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    int fields = 0, lines = 0, selects = 0, headings = 0, cells = 0, around = 0, labels = 0, quotes = 0, items = 0;
    const auto heading = "Page of " + std::to_string(kControls) + " controls";
    for (const auto& element : *elements) {
        if (element.placeholder() == "Jane Doe") ++fields;
        if (element.role() == Role::comboBox && element.value() == "Small") ++selects;
        auto value = element.value().value_or("");
        if (value.find("Pick a control below.") != std::string::npos) ++lines;
        if (element.role() == Role::staticText && value == heading) {
            ++headings;
            // On the heading's text, not on its page-wide block.
            EXPECT_LT(element.size().width, 600) << "the heading's Target spans its block";
        }
        if (element.title() == "Blue box" || value == "Blue box") ++cells;
        if (value.find("Calm seas") != std::string::npos) ++quotes;
        if (value.find("Wednesday:") != std::string::npos) ++items;
        if (value.find("Boats stay") != std::string::npos) {
            ++around;
            EXPECT_EQ(value.find("  "), std::string::npos) << value;
        }
        // The label around the field names the field, which is the one Target for that text.
        if (element.role() == Role::staticText && value.find("Owner") != std::string::npos) ++labels;
        if (element.role() == Role::staticText) {
            EXPECT_NE(value.find_first_not_of(" \n\t"), std::string::npos) << "a blank text has a Target";
        }
    }
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(cells, 1);
    EXPECT_EQ(around, 1);
    EXPECT_EQ(labels, 0);
    EXPECT_EQ(quotes, 1) << "a block quote's text";
    EXPECT_EQ(items, 1) << "a list item's text beside its link";
}

// A user who opens The Input the moment a freshly started browser shows its page: the first gathering
// holds the page whole, or waits (within its deadline) until it can. A browser builds its page's tree
// for the bus only once asked, and lays it out a while later: a gathering that ran meanwhile came back
// without the page, or without the links at the top of it ("link 12" then went to "Link 112").
template <typename Kind>
class BrowserFirstOpeningDesktopTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::install(std::make_shared<MemoryUserDefaults>()); }
};
TYPED_TEST_SUITE(BrowserFirstOpeningDesktopTest, BrowserKinds, BrowserKindNames);

// The numbers of the page's links gathered, in order.
std::vector<int> linkNumbers(const AccessibilityElementSet& elements) {
    std::vector<int> numbers;
    for (const auto& element : elements) {
        auto title = element.title().value_or("");
        if (element.role() == Role::link && title.starts_with("Link ")) numbers.push_back(std::stoi(title.substr(5)));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

TYPED_TEST(BrowserFirstOpeningDesktopTest, AnOpeningAtOnceGathersEveryLinkFromTheTopOfThePage) {
    Browser browser(TypeParam::kind, kControls);
    if (!browser.isInstalled()) GTEST_SKIP() << browserProgram(TypeParam::kind) << " is not installed";
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(waitUntil([&] { return isShowingItsPage(browser); }, kStartTime))
        << browserName(TypeParam::kind) << " did not show its page in time";

    const auto started = std::chrono::steady_clock::now();
    auto elements = gatherAllElementsOf(browser.pid(), kGatherTime);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(elements) << "the first gathering never came back";
    SCOPED_TRACE(describe(*elements));
    auto links = linkNumbers(*elements);
    if (links.size() < static_cast<std::size_t>(kControls / 2 - 30)) {
        // A browser that cannot put its page on the bus within the gathering's time (a machine under
        // heavy load) leaves it without the page: it must have waited for the page to the end.
        EXPECT_GE(took, kWaitedForThePage) << "the page is missing, and the gathering did not wait for it";
        return;
    }
    // Links are the even numbers from 0 on, all of them down to the last one shown.
    for (std::size_t i = 0; i < links.size(); ++i) ASSERT_EQ(links[i], static_cast<int>(2 * i)) << "a link is missing";
    auto matches = SearchEngine{}.search(*elements, "link 12");
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.begin()->title(), "Link 12");
}

// A page that is there is gathered at once at its first opening, however it stands: a toolbar of icons
// named, without names (which never come), or beside an image that never finishes loading (which keeps
// the page busy for good). The time each first gathering took is recorded beside the test's result.
class BrowserIconPageFirstOpeningDesktopTest : public ::testing::TestWithParam<std::tuple<BrowserKind, BrowserPage>> {
protected:
    void SetUp() override { UserDefaults::install(std::make_shared<MemoryUserDefaults>()); }
};

constexpr int kIcons = 80;

TEST_P(BrowserIconPageFirstOpeningDesktopTest, TheFirstGatheringHoldsTheIcons) {
    const auto [kind, page] = GetParam();
    // Chromium puts a page that never finishes loading on the bus only as an empty stand-in document
    // (watched for 12 s): there is nothing of it to gather.
    if (kind == BrowserKind::chromium && page == BrowserPage::loadingImage)
        GTEST_SKIP() << "Chromium leaves a page still loading off the bus";
    Browser browser(kind, kIcons, page);
    if (!browser.isInstalled()) GTEST_SKIP() << browserProgram(kind) << " is not installed";
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(waitUntil([&] { return isShowingItsPage(browser); }, kStartTime))
        << browserName(kind) << " did not show its page in time";
    runEventsFor(kOnScreenBeforeGathering);

    const auto started = std::chrono::steady_clock::now();
    auto elements = gatherAllElementsOf(browser.pid(), kGatherTime);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("first_gathering_ms", static_cast<int>(took.count()));
    std::cout << browserName(kind) << ", " << browserPageName(page) << ": first gathering " << took.count() << " ms\n";
    ASSERT_TRUE(elements) << "the first gathering never came back";
    SCOPED_TRACE(describe(*elements));
    int named = 0, icons = 0;
    for (const auto& element : *elements) {
        auto title = element.title().value_or("");
        if (title.starts_with("Icon ")) ++named;
        // The page's icons: links and buttons about 24 px tall, below the browser's own bars.
        if ((element.role() == Role::link || element.role() == Role::button) && element.size().height >= 15 &&
            element.size().height <= 40 && title.empty())
            ++icons;
    }
    if (page == BrowserPage::namelessIcons) {
        EXPECT_EQ(named, 0);
        EXPECT_GE(icons, kIcons - 10) << "the nameless icons are missing";
    } else {
        EXPECT_GE(named, kIcons - 10) << "the named icons are missing";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, BrowserIconPageFirstOpeningDesktopTest,
                         ::testing::Combine(::testing::Values(BrowserKind::firefox, BrowserKind::chromium),
                                            ::testing::Values(BrowserPage::namedIcons, BrowserPage::namelessIcons,
                                                              BrowserPage::loadingImage)),
                         [](const auto& info) {
                             std::string name = std::string(browserName(std::get<0>(info.param))) + "_" +
                                                browserPageName(std::get<1>(info.param));
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace swisky::desktop
