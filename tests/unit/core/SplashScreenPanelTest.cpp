#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "core/SplashScreenPanel.h"
#include "core/SplashScreenView.h"

namespace swisky {
namespace {

// Every text of the panel is shown whole (a wrapped line left out cuts the title's last words) and
// nothing is drawn over anything else.
TEST(SplashScreenPanelTest, EveryTextIsShownWholeAndNothingOverlaps) {
    SplashScreenPanel panel;
    panel.show();
    QApplication::processEvents();
    SplashScreenView* view = panel.view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(panel.rect().contains(view->geometry()));

    std::vector<QWidget*> parts;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        parts.push_back(label);
    }
    for (QPushButton* button : {view->grantButton(), view->quitButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
        EXPECT_GE(button->height(), button->sizeHint().height());
        parts.push_back(button);
    }
    for (QWidget* part : parts) EXPECT_TRUE(view->rect().contains(part->geometry()));
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()));
}

TEST(SplashScreenPanelTest, TheContentIsTheFixedWidthWithTheDefaultMarginsOutsideIt) {
    SplashScreenPanel panel;
    panel.show();
    QApplication::processEvents();
    SplashScreenView* view = panel.view();
    ASSERT_TRUE(view);
    const QMargins margins = view->layout()->contentsMargins();
    EXPECT_GT(margins.left(), 0);
    EXPECT_EQ(view->layout()->contentsRect().width(), SplashScreenView::kWidth);
    EXPECT_EQ(view->width(), SplashScreenView::kWidth + margins.left() + margins.right());
    EXPECT_EQ(view->grantButton()->width(), SplashScreenView::kWidth);
}

}  // namespace
}  // namespace swisky
