#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include <memory>
#include <string>

#include "settings/InputPreviews.h"
#include "settings/SettingsView.h"
#include "support/SimCoreTest.h"

namespace swisky {

// A settings window on empty in-memory defaults, offscreen, with helpers to find its controls by
// their setting's key.
class SettingsViewTest : public SimCoreTest {
protected:
    void TearDown() override {
        view.reset();
        // The previews' process-wide slots outlive a test.
        isApplyingPreset() = false;
        for (auto* slot : {&positionPreviewTimer(), &inputPreviewTimer()})
            if (*slot) (*slot)->invalidate();
        SimCoreTest::TearDown();
    }

    SettingsView& open() {
        if (!view) view = std::make_unique<SettingsView>();
        return *view;
    }
    template <class W>
    W* control(const std::string& name) {
        auto* widget = open().findChild<W*>(QString::fromStdString(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QAbstractButton* toggle(const std::string& key) { return control<QAbstractButton>(key); }
    QComboBox* picker(const std::string& key) { return control<QComboBox>(key); }
    QSlider* slider(const std::string& key) { return control<QSlider>(key); }
    bool stored(const std::string& key) const { return UserDefaults::standard().contains(key); }
    // Every text the labels of a pane show, markup included.
    QString labelTexts(const char* pane) {
        QString all;
        for (auto* label : open().findChild<QWidget*>(pane)->findChildren<QLabel*>()) all += label->text() + "\n";
        return all;
    }

    std::unique_ptr<SettingsView> view;
};

}  // namespace swisky
