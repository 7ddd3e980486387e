#pragma once

#include <QWidget>

#include "foundation/Setting.h"
#include "foundation/UserDefaults.h"

namespace swisky {

class InputTextField;
class TheInput;

// What The Input shows: a rounded box (corner radius, border and background opacity are settings),
// white with black text and border in the light appearance, black with white in the dark one,
// holding the text field. The panel's size follows it.
class TheInputView final : public QWidget {
public:
    // Empty space around the box.
    static constexpr int kMargin = 4;

    explicit TheInputView(TheInput& theInput, QWidget* parent = nullptr);
    ~TheInputView() override;

    InputTextField& textField() { return *textField_; }
    // Dark when the palette's window colour is dark.
    bool isDark() const;
    QColor foregroundColor() const;
    // At the background opacity setting; opaque (unless fully transparent) where the panel shows
    // no translucency.
    QColor backgroundColor() const;
    // The box, inside the margin.
    QRectF boxRect() const;
    double preferredHeight() const;
    // Sizes the panel to the text field's measured width and the content's height.
    void fitPanelToContent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void applyLook();
    bool showsTranslucency() const;

    TheInput& theInput_;
    InputTextField* textField_ = nullptr;
    Setting<double> inputBackgroundOpacity_;
    Setting<double> inputCornerRadius_;
    Setting<double> inputBorderThickness_;
    UserDefaults* defaults_;
    UserDefaults::Token settingsObserver_ = 0;
    QPointF dragStart_;
    bool dragging_ = false;
};

}  // namespace swisky
