#pragma once

#include <QWidget>

class QPushButton;

namespace swisky {

// Asks the desktop to switch accessibility on (the desktop's prompt, where it has one); the answer
// is not used: the re-check follows the change notification instead.
void grantAccessibilityPrivileges();
void quitApplication();

// The content of the permission panel: the icon, why Swisky needs access, and two buttons.
// Return presses "Grant Accessibility Privileges" wherever the focus is in the panel.
class SplashScreenView final : public QWidget {
public:
    // The width of the content; the default margins lie around it.
    static constexpr int kWidth = 228;
    static constexpr double kCornerRadius = 15;

    explicit SplashScreenView(QWidget* parent = nullptr);

    QPushButton* grantButton() const { return grant_; }
    QPushButton* quitButton() const { return quit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* grant_;
    QPushButton* quit_;
};

}  // namespace swisky
