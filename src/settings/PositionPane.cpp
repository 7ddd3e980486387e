#include "settings/PositionPane.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "storedsettings/Settings.h"
#include "settings/InputPreviews.h"
#include "settings/SettingControls.h"

namespace swisky {

namespace {
// The picker is drawn a point higher.
constexpr int kPickerTopMargin = -1;
}  // namespace

PositionPane::PositionPane(QWidget* parent) : SettingsPane(parent) {
    setObjectName("PositionPane");
    auto* form = new QFormLayout();
    form->setContentsMargins(0, kPickerTopMargin, 0, 0);
    auto* picker = new QComboBox(this);
    picker->setObjectName("inputPosition");
    bindPicker<InputPosition>(picker, Settings::inputPosition(), allCases<InputPosition>(),
                              [](InputPosition) { previewInputPosition(); });
    form->addRow(QStringLiteral("Show The Input\u2122:"), picker);
    column()->addLayout(form);
}

}  // namespace swisky
