#include "core/SplashScreenView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppIcon.h"
#include "core/SecondTitleFont.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

constexpr int kIconSize = 64;
constexpr int kTitleMarginBelow = 15;

QLabel* centredText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

}  // namespace

void grantAccessibilityPrivileges() { (void)AXIsProcessTrustedWithOptions(true); }

void quitApplication() { NSApplication::terminate(); }

SplashScreenView::SplashScreenView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);

    auto* icon = new QLabel(this);
    icon->setPixmap(appIcon().pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignHCenter);

    auto* title = centredText("To forage through the UI Swisky needs access!", this);
    title->setFont(secondTitleFont(title->font()));
    auto* body = centredText("After you grant access we'll send you straight to the Preferences. Have a look around, "
                             "there's a few things you can tweak. And more importantly, enjoy the ride!",
                             this);

    grant_ = new QPushButton("Grant Accessibility Privileges", this);
    quit_ = new QPushButton("Quit Swisky", this);
    connect(grant_, &QPushButton::clicked, [] { grantAccessibilityPrivileges(); });
    connect(quit_, &QPushButton::clicked, [] { quitApplication(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addSpacing(kTitleMarginBelow);
    layout->addWidget(body);
    layout->addStretch(1);
    layout->addWidget(grant_);
    layout->addWidget(quit_);
    // The content is kWidth wide, the default margins lie outside it. The wrapped texts' heights depend
    // on the width: the view's height follows from its fixed width, or the panel would be sized from
    // the labels' unwrapped hints and cut the title's last line off.
    const QMargins margins = layout->contentsMargins();
    setFixedWidth(kWidth + margins.left() + margins.right());
    setFixedHeight(heightForWidth(width()));
    grant_->setFocus();
}

// The menu-like translucent background, clipped to rounded corners.
void SplashScreenView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.94f);
    painter.fillPath(outline, material);
}

void SplashScreenView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        grant_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace swisky
