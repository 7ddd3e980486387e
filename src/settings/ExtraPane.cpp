#include "settings/ExtraPane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "storedsettings/Settings.h"
#include "settings/InputPreviews.h"
#include "settings/SettingControls.h"
#include "settings/SettingsText.h"

namespace swisky {

namespace {

constexpr int kStackTrailingMargin = -4;

struct ExtraSwitch {
    Setting<bool> (*setting)();
    const char* label;
    const char* footnote;
    const char* unavailableReason = nullptr;
};

const ExtraSwitch kExtraSwitches[] = {
    {Settings::preventScrollingWhenSwisking, "Prevent scrolling when Swisking",
     "By default The Input will disappear if you're scrolling while you're Swisking. This option completely "
     "freezes the scrolling. Mostly for the submissive ones, who like to be controlled."},
    {Settings::allowCopyingOfTextAndMetadata, "Allow the copying of text and metadata with `Ctrl+C` and co",
     "`Ctrl+C` will copy the text of your Primary Target, while adding any other modifier key will copy the "
     "relevant metadata if any. E.g.: for links `Ctrl+C` copies the descriptive text, while `Ctrl+Shift+C` copies "
     "the hidden URL metadata."},
    {Settings::allowCyclingThroughTargets, "Allow cycling through Targets",
     "By default Swisky is pretty strict and doesn't let you navigate beyond the first and the last Targets. Use "
     "this option if you'd rather consider the Targets as a big fat loop and be able to cycle through them."},
    {Settings::dontFlushTheInput, "Don't flush The Input",
     "Not flushing The Input will reapply your last search as soon as you reactivate Swisky. The last search will "
     "be selected by default so that you can easily overwrite it if needed. Yes Swisky is that smart."},
    {Settings::repositionMouseAfterClick, "Reposition the mouse after clicking when possible",
     "Swisky can move back your mouse to its original location after clicking. Most of the time it looks like "
     "your mouse never moved. Honestly, it feels like magic."},
    {Settings::ignoreSafariTabsAndURLs, "Ignore Tabs and URL Bars in Safari",
     "Useful if you're a Keyboard Master\u2122 and have shortcuts for all those things. In that case you'll want "
     "Swisky to back off and focus mostly on the Web content instead.",
     "There is no Safari on Linux, so there are no Safari tabs or URL bars for this switch to ignore."},
};

// Words that switch their check box when clicked, as a check box's own text would.
class ToggleLabel : public QLabel {
public:
    ToggleLabel(const QString& markup, QCheckBox* toggle, QWidget* parent) : QLabel(markup, parent), toggle_(toggle) {
        setTextFormat(Qt::RichText);
        setBuddy(toggle);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint())) toggle_->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* toggle_;
};

// A check box's own text cannot mix faces, so a label with markup stands beside a box without text.
QWidget* toggleWithMarkup(const Setting<bool>& setting, std::string_view text, QWidget* parent,
                          std::function<void(bool)> changed) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QCheckBox(row);
    toggle->setObjectName(QString::fromStdString(setting.key()));
    QString plain = qs(text);
    toggle->setAccessibleName(plain.remove(u'`'));
    bindToggle(toggle, setting, std::move(changed));
    layout->addWidget(toggle);
    layout->addWidget(new ToggleLabel(markupWithMonospace(text), toggle, row), 1);
    return row;
}

}  // namespace

ExtraPane::ExtraPane(QWidget* parent) : SettingsPane(parent) {
    setObjectName("ExtraPane");
    // The switches reach a little further right than the pane's edge (0.3 points down, 3.5 to the right).
    column()->setContentsMargins(0, 0, kStackTrailingMargin, 0);
    for (const ExtraSwitch& row : kExtraSwitches) {
        auto setting = row.setting();
        std::function<void(bool)> changed;
        if (setting.key() == Settings::dontFlushTheInput().key()) changed = [](bool) { dontFlushTheInputDidChange(); };
        auto* toggle = toggleWithMarkup(setting, row.label, this, changed);
        if (row.unavailableReason) showAsUnavailable(toggle, row.unavailableReason);
        column()->addWidget(toggle);
        auto* footnote = footnoteLabel(row.footnote, this);
        footnote->setContentsMargins(8, 0, 8, 0);
        column()->addWidget(footnote);
    }
}

}  // namespace swisky
