#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "DesktopTestSupport.h"
#include "LibreOffice.h"
#include "TargetsScreenshot.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/Workspace.h"

// LibreOffice Writer (its GTK 3 build) on a short document: its own controls sit inside a GTK window
// and report frames from another origin, and its paragraphs have their text only behind the text
// interface. In a desktop of its own (ctest entry desktop-apps): it is heavy to start.
namespace swisky::desktop {
namespace {

using Role = AccessibilityElementRole;

constexpr const char* kParagraph = "Swisky reads this paragraph aloud";
// Last, so that the cursor starts in a plain paragraph (a heading's style is bold).
constexpr const char* kHeading = "Harbour report";
constexpr auto kStartTime = 90s;
constexpr auto kGatherTime = 15s;

constexpr const char* kFiller = "Filler line of the harbour report";
constexpr int kFillerLines = 60;

// A flat OpenDocument text of two paragraphs and a heading, then more lines than the window shows.
void writeDocument(const std::string& path) {
    std::string filler;
    for (int line = 1; line <= kFillerLines; ++line) filler += "  <text:p>" + std::string(kFiller) + " " + std::to_string(line) + "</text:p>\n";
    std::ofstream document(path);
    document << R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
  office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:p>)" << kParagraph << R"(</text:p>
  <text:p>A second line of plain words</text:p>
  <text:h text:outline-level="1">)" << kHeading << R"(</text:h>
)" << filler << R"(
 </office:text></office:body>
</office:document>
)";
}

const AccessibilityElement* findByTitle(const AccessibilityElementSet& elements, const std::string& title) {
    auto found = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.title() == title; });
    return found == elements.end() ? nullptr : &*found;
}

class WriterDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!LibreOffice::isInstalled()) return;
        writer_ = std::make_unique<LibreOffice>();
        started_ = writer_->start("--writer", "short.fodt", writeDocument) && waitUntil([] { return writer_->isFrontmostWithItsDocument() && hasBold(); },
                                                  kStartTime);
    }
    static void TearDownTestSuite() { writer_.reset(); }

    void SetUp() override {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        if (!LibreOffice::isInstalled()) GTEST_SKIP() << "soffice is not installed";
        ASSERT_TRUE(started_) << "Writer did not show its document in time";
        ASSERT_TRUE(writer_->isRunning());
    }

    static std::optional<AccessibilityElementSet> gather() { return gatherAllElementsOf(writer_->pid(), kGatherTime); }

    // Its toolbars are laid out a moment after the window shows. A gathering cut by its deadline
    // while Writer starts gives what it read (Bold, say) and leaves Writer counted stalled for a
    // moment: ready is a gathering that holds the document's text too.
    static bool hasBold() {
        auto elements = gather();
        return elements && findByTitle(*elements, "Bold") &&
               std::any_of(elements->begin(), elements->end(),
                           [](const auto& e) { return e.textsWithRole().find(kParagraph) != std::string::npos; });
    }

    static inline std::unique_ptr<LibreOffice> writer_;
    static inline bool started_ = false;
};

// A paragraph's text lies behind the text interface only; so does a heading's, which is passed
// through for its children and has none: its text is a static text of its own, below the paragraphs.
TEST_F(WriterDesktopTest, AParagraphsAndAHeadingsTextsAreSearchable) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    auto withText = [&](const char* text) {
        return std::find_if(elements->begin(), elements->end(),
                            [&](const auto& e) { return e.textsWithRole().find(text) != std::string::npos; });
    };
    auto paragraph = withText(kParagraph);
    ASSERT_NE(paragraph, elements->end()) << "the paragraph's text is not among the gathered texts";
    EXPECT_GT(paragraph->size().width, 0);
    auto heading = withText(kHeading);
    ASSERT_NE(heading, elements->end()) << "the heading's text is not among the gathered texts";
    EXPECT_EQ(heading->role(), Role::staticText);
    EXPECT_GT(heading->position().y, paragraph->position().y + paragraph->size().height);
}

// The last line the window shows is cut by its bottom edge: LibreOffice reports the paragraph's shown
// strip across the whole page, and the Target belongs on the shown part of the text, where every
// other line's Target starts too.
TEST_F(WriterDesktopTest, APartlyShownParagraphIsATargetOnItsText) {
    // The lines shown, top to bottom; Writer may still be laying the page out just after it opened.
    std::optional<AccessibilityElementSet> elements;
    std::vector<const AccessibilityElement*> lines;
    auto lastLineStartsWithTheOthers = [&] {
        lines.clear();
        if (!(elements = gather())) return false;
        for (const auto& element : *elements)
            if (element.value().value_or("").starts_with(kFiller)) lines.push_back(&element);
        std::sort(lines.begin(), lines.end(), [](auto* a, auto* b) { return a->position().y < b->position().y; });
        return lines.size() >= 3 && lines.back()->position().x == lines.front()->position().x;
    };
    EXPECT_TRUE(waitUntil(lastLineStartsWithTheOthers, 10s)) << "the last line's Target spans the page";
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    ASSERT_GE(lines.size(), 3u);
    const auto* last = lines.back();
    const auto* full = lines.front();
    EXPECT_LE(last->size().width, full->size().width + 20);
    auto window = activeXWindowFrame();
    ASSERT_TRUE(window);
    EXPECT_LE(last->frame().maxY(), window->maxY());
}

// The formatting toolbar sits one toolbar row below the standard one: a frame off by that much lands
// on another button. A click at Bold's gathered frame must turn bold on.
TEST_F(WriterDesktopTest, AClickAtAToolbarButtonsFrameLandsOnThatButton) {
    auto elements = gather();
    ASSERT_TRUE(elements);
    SCOPED_TRACE(describe(*elements));
    saveScreenshotWithTargets("targets-LibreOffice-Writer", *elements);
    const auto* bold = findByTitle(*elements, "Bold");
    ASSERT_NE(bold, nullptr);
    ASSERT_EQ(bold->value().value_or(""), "0") << "bold is off in a new document";
    clickAt(centreOf(*bold));
    EXPECT_TRUE(waitUntil(
        [] {
            auto again = gather();
            const auto* now = again ? findByTitle(*again, "Bold") : nullptr;
            return now && now->value().value_or("") == "1";
        },
        10s))
        << "the click did not reach Bold";
}

// Reads outside a gathering (the inspector, a press at a point) are live calls, in LibreOffice's own
// system, a menu bar's height off: once its window has been gathered, they come out where the
// gathering put the same control, and a hit test at Bold's gathered centre finds Bold.
TEST_F(WriterDesktopTest, LiveReadsAndHitTestsAgreeWithTheGatheredFrames) {
    AtspiAccessibility ax;
    Value window;
    ASSERT_EQ(ax.copyAttributeValue(ax.applicationElement(writer_->pid()), "AXFocusedWindow", window), kAXErrorSuccess);
    AXUIElementRef bold;
    std::vector<AXUIElementRef> elements{window.asElement()};
    for (std::size_t i = 0; i < elements.size() && elements.size() < 3000 && !bold; ++i) {
        Value children, title;
        if (ax.copyAttributeValue(elements[i], "AXTitle", title) == kAXErrorSuccess && title.text() == "Bold")
            bold = elements[i];
        if (ax.copyAttributeValue(elements[i], "AXVisibleChildren", children) != kAXErrorSuccess) continue;
        for (const auto& child : *children.asList()) elements.push_back(child.asElement());
    }
    ASSERT_TRUE(bold) << "Bold is not in the window";
    Value gathered, read;
    ASSERT_EQ(ax.copyAttributeValue(bold, "AXFrame", gathered), kAXErrorSuccess);
    ax.dropSnapshots();
    ASSERT_EQ(ax.copyAttributeValue(bold, "AXFrame", read), kAXErrorSuccess);
    EXPECT_EQ(*read.asRect(), *gathered.asRect()) << "Bold's frame read live";

    auto frame = *gathered.asRect();
    AXUIElementRef hit;
    ASSERT_EQ(ax.elementAtPosition(ax.systemWideElement(), static_cast<float>(frame.midX()),
                                   static_cast<float>(frame.midY()), hit),
              kAXErrorSuccess);
    Value title;
    ax.copyAttributeValue(hit, "AXTitle", title);
    EXPECT_EQ(title.text().value_or("-"), "Bold") << "the hit test at Bold's centre";
}

// Where the element titled so among the window's descendants is shown (an open menu's item), read live.
std::optional<CGRect> shownFrameInWindow(AtspiAccessibility& ax, pid_t pid, const std::string& wanted) {
    Value window;
    if (ax.copyAttributeValue(ax.applicationElement(pid), "AXFocusedWindow", window) != kAXErrorSuccess) return {};
    std::vector<AXUIElementRef> elements{window.asElement()};
    for (std::size_t i = 0; i < elements.size() && elements.size() < 5000; ++i) {
        Value children, title, frame;
        if (ax.copyAttributeValue(elements[i], "AXTitle", title) == kAXErrorSuccess && title.text() == wanted &&
            ax.copyAttributeValue(elements[i], "AXFrame", frame) == kAXErrorSuccess && frame.asRect()->size.width > 0)
            return *frame.asRect();
        if (ax.copyAttributeValue(elements[i], "AXChildren", children) != kAXErrorSuccess) continue;
        for (const auto& child : *children.asList()) elements.push_back(child.asElement());
    }
    return {};
}

// A tabbed dialog shows its page inside a notebook whose own tab is hidden and has no frame: the page's
// controls were never gathered, only the tabs and the dialog's buttons.
TEST_F(WriterDesktopTest, ATabbedDialogsPageIsGathered) {
    // As a user opens it: a click at Format in the menu bar, then at the item in the open menu.
    auto before = gather();
    ASSERT_TRUE(before);
    const auto* format = findByTitle(*before, "Format");
    ASSERT_NE(format, nullptr) << describe(*before);
    clickAt(centreOf(*format));
    // Escape closes the menu, or the dialog, whatever comes of the test.
    struct CloseDialog {
        ~CloseDialog() {
            runTool("xdotool", {"key", "Escape"});
            waitUntil([] { return activeWindowTitle().find("short.fodt") != std::string::npos; }, 10s);
        }
    } closeDialog;
    AtspiAccessibility ax;
    std::optional<CGRect> item;
    ASSERT_TRUE(waitUntil([&] { return (item = shownFrameInWindow(ax, writer_->pid(), "Character...")).has_value(); }, 10s))
        << "Format > Character... did not show";
    clickAt({item->midX(), item->midY()});
    ASSERT_TRUE(waitUntil([] { return activeWindowTitle() == "Character"; }, 20s)) << "the dialog did not open";

    std::optional<AccessibilityElementSet> elements;
    ASSERT_TRUE(waitUntil([&] { return (elements = gather()) && findByTitle(*elements, "Features..."); }, 20s))
        << (elements ? describe(*elements) : "no gathering");
    saveScreenshotWithTargets("targets-LibreOffice-Character", *elements);
    SCOPED_TRACE(describe(*elements));
    EXPECT_TRUE(findTitled(*elements, Role::staticText, "Family:"));
    EXPECT_TRUE(findTitled(*elements, Role::textField, "12 pt")) << "the size field";
    EXPECT_TRUE(findByTitle(*elements, "Font Effects")) << "the other tabs";
    EXPECT_TRUE(std::none_of(elements->begin(), elements->end(), [](const auto& e) {
        return e.role() == Role::radioButton && e.title().value_or("").empty();
    })) << "the hidden tab is no Target";
}

}  // namespace
}  // namespace swisky::desktop
