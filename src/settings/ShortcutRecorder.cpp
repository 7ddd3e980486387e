#include "settings/ShortcutRecorder.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/GlobalShortcutRegistry.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/x11/LinuxModifiers.h"
#include "settings/SettingControls.h"
#include "settings/SettingsText.h"
#include "settings/ShortcutText.h"

namespace swisky {

namespace {

const QString kRecordPrompt = QStringLiteral("Record Shortcut");
const QString kPressPrompt = QStringLiteral("Press a shortcut\u2026");

bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock: return true;
        default: return false;
    }
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcutName name, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      button_(new QPushButton(this)),
      clear_(new QToolButton(this)),
      warning_(footnoteLabel("", this)) {
    setObjectName("shortcutRecorder");
    button_->setObjectName("recordShortcut");
    button_->setMinimumWidth(150);
    button_->installEventFilter(this);
    clear_->setObjectName("clearShortcut");
    clear_->setText(QStringLiteral("\u00D7"));
    clear_->setToolTip(QStringLiteral("Clear the shortcut"));
    clear_->setAccessibleName(QStringLiteral("Clear the shortcut"));
    QPalette palette = warning_->palette();
    palette.setColor(QPalette::WindowText, QColor(200, 40, 30));
    warning_->setPalette(palette);
    warning_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->addWidget(button_);
    row->addWidget(clear_);
    column->addLayout(row);
    column->addWidget(warning_);

    connect(button_, &QPushButton::clicked, this, [this] { recording_ ? cancelRecording() : startRecording(); });
    connect(clear_, &QToolButton::clicked, this, [this] { clearShortcut(); });
    onSettingsChange(this, {storedKey()}, [this] { showStoredShortcut(); });
    showStoredShortcut();
}

ShortcutRecorder::~ShortcutRecorder() {
    if (recording_) endRecording();
}

std::string ShortcutRecorder::storedKey() const { return globalShortcutDefaultsKey(name_.name); }

std::optional<GlobalShortcut> ShortcutRecorder::stored() const {
    return currentGlobalShortcut(UserDefaults::standard(), name_);
}

void ShortcutRecorder::warn(const QString& message) {
    warning_->setProperty("plainText", message);
    warning_->setText(message.toHtmlEscaped());
    warning_->setVisible(!message.isEmpty());
}

void ShortcutRecorder::showStoredShortcut() {
    if (recording_) return;
    auto shortcut = stored();
    button_->setText(shortcut ? text(shortcutDisplayText(*shortcut)) : kRecordPrompt);
    clear_->setEnabled(shortcut.has_value());
}

void ShortcutRecorder::showHeldModifiers(CGEventFlags flags) {
    button_->setText(flags == 0 ? kPressPrompt : text(modifiersDisplayText(flags)) + QStringLiteral("\u2026"));
}

void ShortcutRecorder::startRecording() {
    if (recording_) return;
    recording_ = true;
    warn({});
    // The current shortcut must reach us, not the registry's grab.
    auto& registry = GlobalShortcutRegistry::shared();
    registryWasEnabled_ = registry.isEnabled();
    registry.setEnabled(false);
    button_->setText(kPressPrompt);
    button_->setFocus(Qt::OtherFocusReason);
    button_->grabKeyboard();
}

void ShortcutRecorder::endRecording() {
    recording_ = false;
    button_->releaseKeyboard();
    GlobalShortcutRegistry::shared().setEnabled(registryWasEnabled_);
}

void ShortcutRecorder::cancelRecording() {
    if (!recording_) return;
    endRecording();
    showStoredShortcut();
}

void ShortcutRecorder::record(const GlobalShortcut& shortcut) {
    if (recording_) endRecording();
    const QString combination = text(shortcutDisplayText(shortcut));
    if (!acceptsAsGlobalShortcut(shortcut)) {
        showStoredShortcut();
        warn(combination + QStringLiteral(" would take the key away from typing. Add Ctrl, Alt or Super."));
        return;
    }
    auto& defaults = UserDefaults::standard();
    const std::optional<Value> before = defaults.object(storedKey());
    defaults.set(storedKey(), globalShortcutStoredValue(shortcut));
    // The registry has grabbed it anew (or failed to) as the stored value changed.
    const auto state = GlobalShortcutRegistry::shared().grabState(name_.name);
    if (state == GlobalShortcutGrab::taken || state == GlobalShortcutGrab::unavailable) {
        if (before) defaults.set(storedKey(), *before);
        else defaults.remove(storedKey());
        showStoredShortcut();
        warn(state == GlobalShortcutGrab::taken
                 ? combination + QStringLiteral(" is already used by another program. Your shortcut was not changed.")
                 : combination + QStringLiteral(" cannot be used on this desktop. Your shortcut was not changed."));
        return;
    }
    warn({});
    showStoredShortcut();
}

void ShortcutRecorder::clearShortcut() {
    if (recording_) endRecording();
    UserDefaults::standard().set(storedKey(), globalShortcutStoredValue(std::nullopt));
    warn({});
    showStoredShortcut();
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && recording_) {
        switch (event->type()) {
            case QEvent::KeyPress:
                keyPressed(static_cast<QKeyEvent*>(event));
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (event->type() == QEvent::ShortcutOverride) key->accept();
                if (event->type() == QEvent::KeyRelease) showHeldModifiers(eventFlagsOfQtModifiers(key->modifiers()));
                return true;
            }
            case QEvent::FocusOut: cancelRecording(); break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShortcutRecorder::keyPressed(QKeyEvent* event) {
    const CGEventFlags flags = eventFlagsOfQtModifiers(event->modifiers());
    if (isModifierKey(event->key())) {
        showHeldModifiers(flags);
        return;
    }
    if (event->key() == Qt::Key_Escape && flags == 0) {
        cancelRecording();
        return;
    }
    const bool xKeyCodes = QGuiApplication::platformName() == QStringLiteral("xcb");
    auto keyCode = virtualKeyOfKeyEvent(event->key(), event->nativeScanCode(), xKeyCodes);
    if (!keyCode) {
        cancelRecording();
        warn(QStringLiteral("That key cannot be used for a shortcut."));
        return;
    }
    record(GlobalShortcut{*keyCode, flags});
}

}  // namespace swisky
