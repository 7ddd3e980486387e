#include "settings/LooksPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QAbstractItemView>
#include <QVBoxLayout>

#include <algorithm>

#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "core/StatusBarController.h"
#include "settings/InputPreviews.h"
#include "settings/SettingControls.h"
#include "settings/SettingsText.h"
#include "settings/TargetsPreviews.h"

namespace swisky {

namespace {

// Leading insets of the rows laid out on their own, and the preset row's space above it.
constexpr int kPresetRowInset = 168;
constexpr int kPresetRowTop = 8;
constexpr int kHueRowInset = 53;
constexpr int kOpacityRowInset = 73;

struct SliderRow {
    const char* name;
    const char* label;
    const char* minimumText;
    const char* maximumText;
    const char* help;
};

QLabel* endText(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    return label;
}

QSlider* plainSlider(const char* name, QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromUtf8(name));
    return slider;
}

// Label, minimum text, slider, maximum text; the help text shows over the whole row.
QSlider* addSliderRow(QGridLayout* grid, const SliderRow& row, QWidget* parent) {
    auto* slider = plainSlider(row.name, parent);
    const int at = grid->rowCount();
    auto* label = new QLabel(QString::fromUtf8(row.label), parent);
    grid->addWidget(label, at, 0, Qt::AlignRight | Qt::AlignVCenter);
    QWidget* rowWidgets[] = {label, slider, endText(row.minimumText, parent), endText(row.maximumText, parent)};
    grid->addWidget(rowWidgets[2], at, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(slider, at, 2);
    grid->addWidget(rowWidgets[3], at, 3);
    for (QWidget* widget : rowWidgets) widget->setToolTip(QString::fromUtf8(row.help));
    return slider;
}

QGridLayout* makeGrid(QWidget* section) {
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setColumnStretch(2, 1);
    return grid;
}

// A look slider's change handler: The Input previewed with the value, unless a preset is being applied.
std::function<void(double)> previewWith(const char* value) {
    return [value](double) {
        if (!isApplyingPreset()) previewTheInput(value, false);
    };
}

// A picker narrower than its longest text ends the shown text with an ellipsis instead of cutting it
// off; the open list and the tooltip show it whole.
class ElidingPicker : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect textArea = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textArea.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// A picker bound to its setting, eliding its text when narrow.
template <StoredEnum E>
QComboBox* makePicker(const char* name, Setting<E> setting, const std::vector<E>& cases, QWidget* parent,
                      std::function<void(E)> changed) {
    auto* picker = new ElidingPicker(parent);
    picker->setObjectName(QString::fromUtf8(name));
    bindPicker<E>(picker, setting, cases, std::move(changed));
    auto showWholeText = [picker] { picker->setToolTip(picker->currentText()); };
    showWholeText();
    QObject::connect(picker, &QComboBox::currentTextChanged, picker, showWholeText);
    // The long texts are shown whole in the open list, elided in the closed picker if they must be.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker->setMinimumContentsLength(12);
    picker->view()->setMinimumWidth(picker->view()->sizeHintForColumn(0) + 24);
    return picker;
}

// The rows whose control is a picker span the slider columns.
template <StoredEnum E>
QComboBox* addPickerRow(QGridLayout* grid, const char* name, const char* label, Setting<E> setting,
                        const std::vector<E>& cases, QWidget* parent, std::function<void(E)> changed = {}) {
    auto* picker = makePicker<E>(name, setting, cases, parent, std::move(changed));
    const int at = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), at, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(picker, at, 1, 1, 3);
    return picker;
}

// A row of its own, inset at its leading edge (and top): its label, then its control.
QWidget* insetRow(QWidget* parent, int leading, int top, const char* label, QWidget* control) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(leading, top, 0, 0);
    layout->addWidget(new QLabel(QString::fromUtf8(label), row));
    layout->addWidget(control, 1);
    return row;
}


}  // namespace

LooksPane::LooksPane(QWidget* parent) : SettingsPane(parent) {
    setObjectName("LooksPane");
    addSection("The Menu Bar Icon", theMenuBarIcon(), true);
    addSection("The Input", theInputMakeup());
    addSection("The Targets", theTargetsMakeup());
    addSection("The Background", theBackgroundMakeup());
}

void LooksPane::addSection(const char* title, QWidget* content, bool first) {
    if (!first) {
        column()->addWidget(divider(this));
        addSpace(7);
    }
    column()->addWidget(sectionHeader(title, this));
    column()->addWidget(content);
}

QWidget* LooksPane::theMenuBarIcon() {
    auto* section = new QWidget(this);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* hide = new QCheckBox(QStringLiteral("Hide it"), section);
    hide->setObjectName("hideMenuBarIcon");
    bindToggle(hide, Settings::hideMenuBarIcon(), [](bool) { applyMenuBarIconSettings(); });
    stack->addWidget(hide);
    auto* removal = new QCheckBox(QStringLiteral("Allow for temporary removal"), section);
    removal->setObjectName("allowTemporaryHidingOfMenuBarIcon");
    bindToggle(removal, Settings::allowTemporaryHidingOfMenuBarIcon(), [](bool) { applyMenuBarIconSettings(); });
    showAsUnavailable(removal, "A Linux tray offers no way to drag an icon out of it, so this switch cannot act: "
                               "\"Hide it\" hides the icon.");
    stack->addWidget(removal);
    auto* note = footnoteLabel("With temporary removal you can just make the icon disappear until you restart Swisky "
                               "by dragging it out of the Menu Bar while pressing Ctrl.",
                               section);
    note->setContentsMargins(8, 0, 8, 0);
    stack->addWidget(note);
    return section;
}

QWidget* LooksPane::theInputMakeup() {
    auto* section = new QWidget(this);
    auto* grid = makeGrid(section);
    bindSlider(addSliderRow(grid, {"inputTextSize", "Text size:", "tiny", "ginormous", "How big do you want it?"},
                            section),
               Settings::inputTextSize(), 9, previewWith("hello, world!"));
    bindSlider(addSliderRow(grid, {"inputBackgroundOpacity", "Background opacity:", "transparent", "opaque",
                                   "How much do you wanna see through?"},
                            section),
               Settings::inputBackgroundOpacity(), 1000, previewWith(""));
    bindSlider(addSliderRow(grid, {"inputCornerRadius", "Corner shape:", "rectangle", "pill",
                                   "See if you like right angles or mega rounded corners"},
                            section),
               Settings::inputCornerRadius(), 1500, previewWith(""));
    bindSlider(addSliderRow(grid, {"inputBorderThickness", "Border thickness:", "none", "thick",
                                   "How much thick is too thick though?"},
                            section),
               Settings::inputBorderThickness(), 1000, previewWith(""));
    auto* preset = makePicker<InputPreset>("inputPreset", Settings::inputPreset(), allCases<InputPreset>(), section,
                                           applyInputPreset);
    grid->addWidget(insetRow(section, kPresetRowInset, kPresetRowTop, "Preset:", preset), grid->rowCount(), 0, 1, 4);
    return section;
}

QWidget* LooksPane::theTargetsMakeup() {
    auto* section = new QWidget(this);
    auto* grid = makeGrid(section);
    auto color = Settings::targetsColor();
    auto state = std::make_shared<TargetsPreviewState>();
    addPickerRow<TargetsColor>(grid, "targetsColor", "Color:", color, allCases<TargetsColor>(), section,
                               [state](TargetsColor chosen) { targetsColorDidChange(chosen, state); });
    auto* hue = plainSlider("targetsCustomColorHue", section);
    grid->addWidget(insetRow(section, kHueRowInset, 0, "Hue:", hue), grid->rowCount(), 0, 1, 4);
    bindSlider(hue, Settings::targetsCustomColorHueAtLooksPane(), 1000,
               [state](double value) { previewTargets(value, state); });
    auto enableHue = [hue, color] { hue->setEnabled(color.get() == TargetsColor::custom); };
    enableHue();
    onSettingsChange(hue, {color.key()}, enableHue);
    return section;
}

QWidget* LooksPane::theBackgroundMakeup() {
    auto* section = new QWidget(this);
    auto* grid = makeGrid(section);
    auto style = Settings::hazeOverWindowStyle();
    auto cases = allCases<HazeOverWindowStyle>();
    std::reverse(cases.begin(), cases.end());
    addPickerRow<HazeOverWindowStyle>(grid, "hazeOverWindowStyle", "Fade out:", style, cases, section);
    auto* opacity = plainSlider("hazeOverWindowOpacity", section);
    auto* opacityRow = insetRow(section, kOpacityRowInset, 0, "Opacity:", opacity);
    opacityRow->setToolTip(QStringLiteral("This adds a background layer behind the targets so that they stand out "
                                          "and look even more pretty"));
    grid->addWidget(opacityRow, grid->rowCount(), 0, 1, 4);
    bindSlider(opacity, Settings::hazeOverWindowOpacity(), 800, [](double) { previewHaze(); });
    auto enableOpacity = [opacity, style] { opacity->setEnabled(style.get() != HazeOverWindowStyle::onlyTargets); };
    enableOpacity();
    onSettingsChange(opacity, {style.key()}, enableOpacity);
    return section;
}

void applyMenuBarIconSettings() {
    if (auto controller = AppCore::shared().statusBarController) controller->applyMenuBarIconSettings();
}

}  // namespace swisky
