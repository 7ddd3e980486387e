#pragma once

#include <QWidget>

class QVBoxLayout;

namespace swisky {

// Every pane is this wide; its height follows its content.
inline constexpr int kSettingsPaneWidth = 388;

// A pane of the settings window: a fixed-width column of rows, leading-aligned.
class SettingsPane : public QWidget {
public:
    explicit SettingsPane(QWidget* parent = nullptr);

protected:
    QVBoxLayout* column() const { return column_; }
    // Extra space above the next row.
    void addSpace(int points);

private:
    QVBoxLayout* column_;
};

}  // namespace swisky
