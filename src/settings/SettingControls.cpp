#include "settings/SettingControls.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QSlider>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "foundation/UserDefaults.h"

namespace swisky {

namespace {

// Holds one user-defaults observer for the life of its parent.
class SettingsObserver : public QObject {
public:
    SettingsObserver(QObject* owner, std::vector<std::string> keys, std::function<void()> changed)
        : QObject(owner), changed_(std::move(changed)) {
        QPointer<SettingsObserver> self(this);
        token_ = UserDefaults::standard().observe([self, keys = std::move(keys)](const std::string& key) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) return;
            bool onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
                if (self) self->changed_();
            }, onMain ? Qt::DirectConnection : Qt::QueuedConnection);
        });
    }
    ~SettingsObserver() override { UserDefaults::standard().removeObserver(token_); }

private:
    std::function<void()> changed_;
    UserDefaults::Token token_ = 0;
};

}  // namespace

void onSettingsChange(QObject* owner, std::vector<std::string> keys, std::function<void()> changed) {
    new SettingsObserver(owner, std::move(keys), std::move(changed));
}

void showAsUnavailable(QWidget* control, const char* reason) {
    control->setEnabled(false);
    control->setToolTip(QString::fromUtf8(reason));
}

void bindToggle(QAbstractButton* toggle, Setting<bool> setting, std::function<void(bool)> userChanged) {
    toggle->setCheckable(true);
    auto show = [toggle, setting] {
        QSignalBlocker block(toggle);
        toggle->setChecked(setting.get());
    };
    show();
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, [setting, userChanged](bool on) {
        setting.set(on);
        if (userChanged) userChanged(on);
    });
    onSettingsChange(toggle, {setting.key()}, show);
}

int SliderRange::positionOf(double value, double fallback) const {
    double nearest = SettingRange{minimum, maximum}.nearest(value, fallback);
    return int(std::lround((nearest - minimum) / (maximum - minimum) * steps));
}

// Computed as one product and one division of whole numbers where the range allows, so that a
// position lands exactly on values such as 0.9 or 6 (the presets compare for equality).
double SliderRange::valueAt(int position) const {
    return minimum + (maximum - minimum) * position / steps;
}

void bindSlider(QSlider* slider, Setting<double> setting, int steps, std::function<void(double)> userChanged) {
    const SettingRange allowed = setting.range().value_or(SettingRange{});
    const SliderRange range{allowed.minimum, allowed.maximum, steps};
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, range.steps);
    auto show = [slider, setting, range] {
        QSignalBlocker block(slider);
        slider->setValue(range.positionOf(setting.get(), setting.defaultValue()));
    };
    show();
    QObject::connect(slider, &QSlider::valueChanged, slider, [setting, range, userChanged](int position) {
        double value = range.valueAt(position);
        setting.set(value);
        if (userChanged) userChanged(value);
    });
    onSettingsChange(slider, {setting.key()}, show);
}

}  // namespace swisky
