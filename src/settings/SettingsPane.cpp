#include "settings/SettingsPane.h"

#include <QVBoxLayout>

namespace swisky {

SettingsPane::SettingsPane(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    setFixedWidth(kSettingsPaneWidth);
    column_->setContentsMargins(0, 0, 0, 0);
}

void SettingsPane::addSpace(int points) { column_->addSpacing(points); }

}  // namespace swisky
