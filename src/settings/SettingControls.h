#pragma once

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

#include "foundation/Setting.h"

class QAbstractButton;
class QSlider;

namespace swisky {

// Calls `changed` on the main thread after each write to one of the keys, for as long as `owner`
// lives; a write on another thread is delivered later on the main thread.
void onSettingsChange(QObject* owner, std::vector<std::string> keys, std::function<void()> changed);

// Binds a check box to a Boolean setting: it shows the stored value, and each click writes it at
// once and then calls `userChanged`. A write from elsewhere moves the box without calling it.
void bindToggle(QAbstractButton* toggle, Setting<bool> setting, std::function<void(bool)> userChanged = {});

// A control whose setting has nothing to act on on this desktop: shown with its stored value, greyed,
// with the reason as its tooltip (tooltips show on disabled widgets too).
void showAsUnavailable(QWidget* control, const char* reason);

// A continuous or stepped slider over a range of Doubles. A stored value outside the range, or one
// that is no finite number, is shown at the nearest end (or at the default) and not written back.
struct SliderRange {
    double minimum = 0;
    double maximum = 1;
    // Positions between the ends: (maximum - minimum) / step for a stepped slider.
    int steps = 1000;

    int positionOf(double value, double fallback) const;
    double valueAt(int position) const;
};

// Binds a slider to a Double setting over the setting's own range (the values its readers see),
// cut into `steps` positions.
void bindSlider(QSlider* slider, Setting<double> setting, int steps, std::function<void(double)> userChanged = {});

// Binds a picker to an enumeration setting: its items are `cases` in order under their display
// texts; a stored text that names no case shows the default.
template <StoredEnum E>
void bindPicker(QComboBox* picker, Setting<E> setting, const std::vector<E>& cases,
                std::function<void(E)> userChanged = {}) {
    for (E c : cases)
        picker->addItem(QString::fromUtf8(displayText(c).data(), qsizetype(displayText(c).size())),
                        QString::fromUtf8(rawValue(c).data(), qsizetype(rawValue(c).size())));
    auto show = [picker, setting] {
        const std::string raw(rawValue(setting.get()));
        QSignalBlocker block(picker);
        picker->setCurrentIndex(picker->findData(QString::fromStdString(raw)));
    };
    show();
    QObject::connect(picker, &QComboBox::currentIndexChanged, picker, [picker, setting, userChanged](int index) {
        auto chosen = enumFromRawValue<E>(picker->itemData(index).toString().toStdString());
        if (!chosen) return;
        setting.set(*chosen);
        if (userChanged) userChanged(*chosen);
    });
    onSettingsChange(picker, {setting.key()}, show);
}

}  // namespace swisky
