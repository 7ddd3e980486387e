#pragma once

#include <QLabel>
#include <QWidget>

#include <optional>

#include "platform/GlobalShortcut.h"

class QPushButton;
class QToolButton;

namespace swisky {

// Records a named global shortcut: click it, press a combination, and it is stored in the registry's
// form and taken from the desktop at once. A combination another program holds, or one the desktop
// cannot give, is refused with a plain warning and the shortcut stays as it was. The × clears it
// (stored as false, so that the default does not come back). While recording, the registry lets go
// of every shortcut so that the current one can be pressed too.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorder(GlobalShortcutName name, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    bool isRecording() const { return recording_; }
    QPushButton* recordButton() const { return button_; }
    QToolButton* clearButton() const { return clear_; }
    // Empty while there is nothing to warn about.
    QString warning() const { return warning_->property("plainText").toString(); }

    // The recording ends with a combination: stores it unless it is refused. For key events and tests.
    void record(const GlobalShortcut& shortcut);
    void clearShortcut();
    void startRecording();
    void cancelRecording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(QKeyEvent* event);
    void endRecording();
    void showHeldModifiers(CGEventFlags flags);
    void showStoredShortcut();
    void warn(const QString& text);
    std::optional<GlobalShortcut> stored() const;
    std::string storedKey() const;

    GlobalShortcutName name_;
    QPushButton* button_;
    QToolButton* clear_;
    QLabel* warning_;
    bool recording_ = false;
    bool registryWasEnabled_ = true;
};

}  // namespace swisky
