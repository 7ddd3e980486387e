#pragma once

#include <QLineEdit>
#include <QWidget>

#include "common/Published.h"
#include "foundation/Setting.h"
#include "foundation/UserDefaults.h"

class QTimer;

namespace swisky {

class TheInput;

// The text field of The Input: bound to its text, in the system font at the text size setting, a
// measured width that the panel follows (three capital X wider than the text), the live search on
// every change of the text, and a small spinner while elements are being gathered.
class InputTextField final : public QWidget {
public:
    static constexpr double kMinimumWidth = 32;
    static constexpr int kMargin = 6;

    InputTextField(TheInput& theInput, QWidget* parent);
    ~InputTextField() override;

    QLineEdit& lineEdit() { return *lineEdit_; }
    QWidget& spinner() { return *spinner_; }
    // The width of "X", the text and "XX" in the field's font.
    double measuredWidth() const;
    // 6, or -6 for text sizes above 28 (the text may then reach past the trailing edge).
    int trailingMargin() const;
    double preferredHeight() const;
    void setForegroundColor(const QColor& color);

    // The panel takes the new width (never under 32 points, never wider than its screen), moved left
    // where it would reach past its screen's right edge.
    void widthDidChange(double width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTextSize();
    void layOut();
    void valueChanged(const std::string& text);

    TheInput& theInput_;
    QLineEdit* lineEdit_ = nullptr;
    QWidget* spinner_ = nullptr;
    Setting<double> inputTextSize_;
    double width_ = kMinimumWidth;
    Published<std::string>::Token valueObserver_ = 0;
    Published<bool>::Token preloadingObserver_ = 0;
    UserDefaults* defaults_;
    UserDefaults::Token settingsObserver_ = 0;
};

}  // namespace swisky
