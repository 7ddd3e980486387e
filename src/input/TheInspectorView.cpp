#include "input/TheInspectorView.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/SecondTitleFont.h"
#include "input/InspectorInfoText.h"

namespace swisky {

namespace {
constexpr int kHeaderSpaceBelow = 10;
}  // namespace

const QString TheInspectorView::header = QString::fromUtf8("The Inspector \U0001F575\uFE0F\u2642\uFE0F\uFE0F caught");

TheInspectorView::TheInspectorView(AccessibilityElement element, QWidget* parent)
    : QWidget(parent), element_(std::move(element)) {
    header_ = new QLabel(header, this);
    header_->setTextFormat(Qt::PlainText);
    header_->setFont(secondTitleFont(header_->font()));
    header_->setContentsMargins(0, 0, 0, kHeaderSpaceBelow);

    // Another application's texts: never read as markup.
    info_ = new QLabel(QString::fromStdString(inspectorInfoText(element_)), this);
    info_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    layout->setContentsMargins(margin, margin, margin, 0);
    layout->addWidget(header_, 0, Qt::AlignLeading);
    layout->addWidget(info_, 0, Qt::AlignLeading);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TheInspectorView::headerText() const { return header_->text(); }
QString TheInspectorView::infoText() const { return info_->text(); }

}  // namespace swisky
