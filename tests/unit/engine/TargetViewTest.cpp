#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSet>

#include "storedsettings/Settings.h"
#include "engine/Canvas.h"
#include "engine/TargetView.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimPanel.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

// Target views on a canvas of the sim desktop, with in-memory settings. Renders land in
// build/test-renders when SWISKY_SAVE_RENDERS is set, for a look by eye.
class TargetViewTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        sim->addScreen(CGRectMake(0, 0, 400, 300));
        canvas = std::make_unique<Canvas>();
        canvas->setFrame(CGRectMake(0, 0, 400, 300), true);
    }

    TargetView* place(const CGRect& frame, bool isPrimary) {
        auto* view = new TargetView(frame, isPrimary);
        canvas->addSubview(view);
        return view;
    }

    QImage render(const char* name) {
        QImage image = renderPanel(canvas->panel()).convertToFormat(QImage::Format_ARGB32);
        if (qEnvironmentVariableIsSet("SWISKY_SAVE_RENDERS")) {
            QDir().mkpath("test-renders");
            image.save(QString("test-renders/%1.png").arg(name));
        }
        return image;
    }

    std::unique_ptr<Canvas> canvas;
};

// A pixel's colour with its coverage undone, and its alpha.
struct Pixel {
    QColor color;
    int alpha;
};
Pixel pixelAt(const QImage& image, int x, int y) {
    QColor c = QColor::fromRgba(image.pixel(x, y));
    return {QColor(c.red(), c.green(), c.blue()), c.alpha()};
}

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(TargetViewTest, VoiceOverGrowsTheFrameByThreePointsOnceWhenMade) {
    const CGRect element = CGRectMake(100, 100, 40, 20);
    struct Case {
        TargetsColor colorWhenMade;
        TargetsColor colorAfterwards;
        CGRect expected;
    };
    for (const auto& c : {Case{TargetsColor::voiceOver, TargetsColor::accent, CGRectMake(97, 97, 46, 26)},
                          Case{TargetsColor::findHighlight, TargetsColor::voiceOver, element},
                          Case{TargetsColor::custom, TargetsColor::custom, element}}) {
        SCOPED_TRACE(std::string(rawValue(c.colorWhenMade)));
        Settings::targetsColor().set(c.colorWhenMade);
        TargetView* view = place(element, false);
        Settings::targetsColor().set(c.colorAfterwards);
        EXPECT_EQ(view->targetFrame(), c.expected);
        // Bottom-left frame on a 300-point-high canvas: the top edge is 300 - maxY from Qt's top.
        EXPECT_EQ(view->geometry(), QRect(int(c.expected.minX()), int(300 - c.expected.maxY()),
                                          int(c.expected.width()), int(c.expected.height())));
        canvas->removeAllSubviews();
    }
}

TEST_F(TargetViewTest, TargetColorFollowsTheSetting) {
    const QPalette palette = QApplication::palette();
    struct Case {
        TargetsColor color;
        QColor expected;
    };
    const std::vector<Case> cases{
        {TargetsColor::findHighlight, palette.color(QPalette::Active, QPalette::Highlight)},
        {TargetsColor::accent, palette.color(QPalette::Active, QPalette::Link)},
        {TargetsColor::highlight, palette.color(QPalette::Inactive, QPalette::Highlight)},
        {TargetsColor::voiceOver, Qt::black},
        {TargetsColor::belmoPastelPink, QColor::fromRgbF(0.96f, 0.76f, 0.84f)},
        {TargetsColor::tikosFavoriteBlue, QColor::fromRgbF(0.47f, 0.91f, 0.84f)},
        {TargetsColor::rsFlamboyantFuchsia, QColor::fromHsvF(0.84f, 1, 1)},
        {TargetsColor::custom, QColor(0, 255, 255)},  // no stored hue: 0.5 (cyan), not the pane's 0.28
    };
    TargetView view(CGRectMake(0, 0, 10, 10), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.color)));
        Settings::targetsColor().set(c.color);
        EXPECT_EQ(view.targetColor().rgba(), c.expected.rgba());
    }
    Settings::targetsCustomColorHueAtLooksPane().set(0.0);
    EXPECT_EQ(view.targetColor().rgba(), QColor(255, 0, 0).rgba()) << "the custom colour reads the stored hue";
    Settings::targetsCustomColorHueAtLooksPane().set(7.0);
    EXPECT_TRUE(view.targetColor().isValid()) << "an out-of-range stored hue still gives a colour";
}

TEST_F(TargetViewTest, PrimaryIsFilledAtSixtyPercentOthersOutlinedTwoPointsInside) {
    Settings::targetsColor().set(TargetsColor::belmoPastelPink);
    const QColor pink = QColor::fromRgbF(0.96f, 0.76f, 0.84f);
    TargetView* primary = place(CGRectMake(20, 200, 80, 40), true);    // Qt rect (20, 60, 80, 40)
    TargetView* other = place(CGRectMake(150, 200, 80, 40), false);     // Qt rect (150, 60, 80, 40)
    QImage image = render("colored-targets");

    // Primary: edge to edge at 60 %.
    for (QPoint p : {QPoint(20, 60), QPoint(60, 80), QPoint(99, 99)}) {
        Pixel px = pixelAt(image, p.x(), p.y());
        EXPECT_NEAR(px.alpha, 153, 2) << p.x() << "," << p.y();
        EXPECT_TRUE(near(px.color, pink)) << px.color.name().toStdString();
    }
    EXPECT_EQ(pixelAt(image, 19, 80).alpha, 0);
    EXPECT_EQ(primary->alphaValue(), 0.6);

    // Other: a 2-point line centred 2 points inside the edge (1 to 3 points in), at 90 %.
    const int left = 150, midY = 80;
    EXPECT_EQ(pixelAt(image, left, midY).alpha, 0) << "the outermost point stays clear";
    for (int x : {left + 1, left + 2}) {
        Pixel px = pixelAt(image, x, midY);
        EXPECT_NEAR(px.alpha, 229, 2);
        EXPECT_TRUE(near(px.color, pink));
    }
    EXPECT_EQ(pixelAt(image, left + 3, midY).alpha, 0);
    EXPECT_EQ(pixelAt(image, left + 40, midY).alpha, 0) << "an outline is hollow";
    EXPECT_EQ(other->alphaValue(), 0.9);

    // Made primary later, it is drawn filled.
    other->setIsPrimary(true);
    EXPECT_NEAR(pixelAt(render("other-made-primary"), left + 40, midY).alpha, 153, 2);
}

TEST_F(TargetViewTest, VoiceOverStyleIsBlackAndWhiteWithThreeStrokes) {
    Settings::targetsColor().set(TargetsColor::voiceOver);
    place(CGRectMake(23, 203, 74, 34), true);    // grown to (20, 200, 80, 40): Qt rect (20, 60, 80, 40)
    place(CGRectMake(153, 203, 74, 34), false);  // Qt rect (150, 60, 80, 40)
    QImage image = render("voiceover-targets");
    const int midY = 80;

    // Primary: white fill, black line 2.5 wide centred 2.5 inside (1.25 to 3.75).
    EXPECT_TRUE(near(pixelAt(image, 20, midY).color, Qt::white));
    EXPECT_TRUE(near(pixelAt(image, 22, midY).color, Qt::black));
    EXPECT_TRUE(near(pixelAt(image, 60, midY).color, Qt::white));
    EXPECT_NEAR(pixelAt(image, 60, midY).alpha, 153, 2);

    // Other: white 0.75-2.25, black 2.25-4.75, white 4.75-6.25, hollow inside.
    const int left = 150;
    struct Sample {
        int offset;
        QColor color;
    };
    for (const auto& s : {Sample{1, Qt::white}, Sample{3, Qt::black}, Sample{5, Qt::white}}) {
        Pixel px = pixelAt(image, left + s.offset, midY);
        EXPECT_TRUE(near(px.color, s.color, 40)) << s.offset << ": " << px.color.name().toStdString();
        EXPECT_NEAR(px.alpha, 229, 3) << s.offset;
    }
    EXPECT_EQ(pixelAt(image, left + 8, midY).alpha, 0);
}

TEST_F(TargetViewTest, ASettingChangeRedrawsExistingViewsInTheNewStyle) {
    Settings::targetsColor().set(TargetsColor::belmoPastelPink);
    place(CGRectMake(20, 200, 80, 40), true);
    Settings::targetsColor().set(TargetsColor::voiceOver);
    QImage image = render("changed-to-voiceover");
    EXPECT_TRUE(near(pixelAt(image, 22, 80).color, Qt::black)) << "black-and-white style without growing";
    EXPECT_EQ(pixelAt(image, 19, 80).alpha, 0);
}

// Without a compositor the panel shows each drawn pixel at full strength through its shape: the
// primary's 60 % fill came out as dark dots over its control, hiding the label.
TEST_F(TargetViewTest, WithoutACompositorTargetsLeaveTheLabelReadableAndThePrimaryStandsOut) {
    sim->setCompositorRunning(false);
    // A control's label: dark glyph strokes on a light face, under the Target at Qt rect (20, 60, 120, 30).
    QImage screen(400, 300, QImage::Format_ARGB32_Premultiplied);
    screen.fill(QColor(236, 236, 236));
    const QRect label(40, 68, 80, 14);
    {
        QPainter painter(&screen);
        for (int x = label.left(); x <= label.right(); x += 3) painter.fillRect(QRect(x, label.top(), 1, label.height()), Qt::black);
    }
    auto strokes = [&](const QImage& image) {
        int dark = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); x += 3) dark += qGray(image.pixel(x, y)) < 40;
        return dark;
    };
    const int allStrokes = strokes(screen);
    // Pixels drawn well inside the Target, where the others are hollow.
    auto drawnInside = [](const QImage& image, const QRect& target) {
        int drawn = 0;
        const QRect inside = target.adjusted(8, 8, -8, -8);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) drawn += qAlpha(image.pixel(x, y)) != 0;
        return double(drawn) / (inside.width() * inside.height());
    };

    for (TargetsColor color : {TargetsColor::findHighlight, TargetsColor::belmoPastelPink, TargetsColor::custom,
                               TargetsColor::voiceOver}) {
        Settings::targetsColor().set(color);
        double tintByKind[2] = {0, 0};
        for (bool isPrimary : {false, true}) {
            SCOPED_TRACE(std::string(rawValue(color)) + (isPrimary ? " primary" : " other"));
            canvas->removeAllSubviews();
            TargetView* view = place(CGRectMake(20, 210, 120, 30), isPrimary);
            QImage shown = render(isPrimary ? "shaped-primary" : "shaped-other");
            tintByKind[isPrimary] = drawnInside(shown, view->geometry());

            const QSet<QRgb> ownColors{view->targetColor().rgb(), QColor(Qt::black).rgb(), QColor(Qt::white).rgb()};
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb pixel = shown.pixel(x, y);
                    if (qAlpha(pixel) == 0) continue;
                    ASSERT_TRUE(ownColors.contains(pixel)) << "drawn at full strength in its own colours, not darkened: "
                                                           << x << "," << y << " " << std::hex << pixel;
                }

            QImage seen = screen;
            QPainter(&seen).drawImage(0, 0, shown);
            EXPECT_GE(strokes(seen), allStrokes * 7 / 10) << "the label shows through";
            const QPoint edge(view->geometry().left(), view->geometry().center().y());
            if (isPrimary) {
                EXPECT_EQ(shown.pixel(edge), view->targetColor().rgb()) << "the frame reaches the edge";
            }
        }
        EXPECT_EQ(tintByKind[0], 0) << rawValue(color) << ": the others are hollow";
        EXPECT_GT(tintByKind[1], 0.1) << rawValue(color) << ": the primary is tinted";
    }
}

// --- Canvas --------------------------------------------------------------------------------------

TEST_F(TargetViewTest, CanvasIsAClickThroughTransparentPanelAboveEverything) {
    Canvas fresh;
    EXPECT_EQ(fresh.panel().level(), Panel::kScreenSaverLevel);
    EXPECT_TRUE(fresh.panel().ignoresMouseEvents());
    EXPECT_EQ(fresh.panel().backgroundColor().alpha(), 0);
    EXPECT_FALSE(fresh.panel().isVisible());
    EXPECT_NE(fresh.contentView(), nullptr);
    EXPECT_EQ(&inspectorCanvas(), &inspectorCanvas());
}

TEST_F(TargetViewTest, SubviewsKeepTheirScreenPlaceWhenTheCanvasGrowsOverTwoScreens) {
    // One screen, then (no separate spaces) the union with a window reaching onto a second screen
    // above: the canvas grows upward, so Qt's top-left offsets of the views must move.
    TargetView* view = place(CGRectMake(20, 200, 80, 40), true);
    EXPECT_EQ(view->geometry().top(), 60);
    canvas->setFrame(CGRectMake(0, 0, 400, 700), true);
    EXPECT_EQ(view->geometry().top(), 460);
    EXPECT_EQ(canvas->contentView()->size(), QSize(400, 700));
    QImage image = render("two-screens");
    EXPECT_NEAR(pixelAt(image, 60, 480).alpha, 153, 2);
}

TEST_F(TargetViewTest, RemoveAllSubviewsEmptiesTheCanvas) {
    QPointer<TargetView> first = place(CGRectMake(0, 0, 10, 10), true);
    place(CGRectMake(20, 0, 10, 10), false);
    ASSERT_EQ(canvas->subviews().size(), 2u);
    canvas->removeAllSubviews();
    EXPECT_TRUE(canvas->subviews().empty());
    EXPECT_EQ(pixelAt(render("emptied"), 5, 295).alpha, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "removed views are deleted";
}

// Removed views wait for the event loop together; one deleted by someone else meanwhile is skipped.
TEST_F(TargetViewTest, RemovedViewsDeletedMeanwhileAreNotDeletedTwice) {
    QPointer<TargetView> first = place(CGRectMake(0, 0, 10, 10), true);
    QPointer<TargetView> second = place(CGRectMake(20, 0, 10, 10), false);
    canvas->removeAllSubviews();
    ASSERT_FALSE(first.isNull()) << "deleted later, not at once";
    delete first.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

}  // namespace
}  // namespace swisky
