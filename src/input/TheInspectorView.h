#pragma once

#include <QWidget>

#include "accessibility/AccessibilityElement.h"

class QLabel;

namespace swisky {

// What the inspector shows about one element: a bold header over the element's texts.
class TheInspectorView : public QWidget {
public:
    static const QString header;

    explicit TheInspectorView(AccessibilityElement element, QWidget* parent = nullptr);

    const AccessibilityElement& element() const { return element_; }
    QString headerText() const;
    QString infoText() const;

private:
    AccessibilityElement element_;
    QLabel* header_ = nullptr;
    QLabel* info_ = nullptr;
};

}  // namespace swisky
