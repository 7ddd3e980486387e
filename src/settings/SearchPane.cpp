#include "settings/SearchPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/AppCore.h"
#include "storedsettings/Settings.h"
#include "engine/SwiskyEngine.h"
#include "settings/SettingControls.h"
#include "settings/SettingsText.h"

namespace swisky {

namespace {

struct ScopeToggle {
    Setting<bool> (*setting)();
    const char* label;
    const char* unavailableReason = nullptr;
    const char* note = nullptr;  // the tooltip of a switch that acts
};

const ScopeToggle kScopeToggles[] = {
    {Settings::searchIncludesAppMenus, "the App Menus (in the window's Menu Bar)", nullptr,
     "A Linux application's menus are in the Menu Bar of its window: with this switch off, the search leaves that "
     "Menu Bar and its menus out."},
    {Settings::searchIncludesStatusItems, "the Status Items (icons in the tray)",
     "The icons of a Linux tray are not on the accessibility bus, so there are no status items for this switch to "
     "search."},
    {Settings::searchIncludesNotifications, "the Notifications"},
    {Settings::searchIncludesDock, "the Dock"},
    {Settings::searchIncludesTrafficLightButtons, "the Traffic Light Buttons \U0001F6A5\uFE0F",
     "The close, minimise and maximise buttons of Linux title bars cannot be told apart from other buttons "
     "reliably, so they are searched like any other button whatever this switch says."},
};

QLabel* paneFootnote(QWidget* parent) {
    auto* footnote = footnoteLabel("", parent);
    footnote->setContentsMargins(0, 7, 0, 0);
    return footnote;
}

}  // namespace

SearchPane::SearchPane(QWidget* parent) : SettingsPane(parent) {
    setObjectName("SearchPane");
    column()->addWidget(sectionHeader("The Scope", this));
    column()->addWidget(theScope());
    column()->addWidget(divider(this));
    addSpace(7);
    column()->addWidget(sectionHeader("The Flavor", this));
    column()->addWidget(theFlavor());
}

std::string_view SearchPane::scopeFootnote(bool includesTrafficLightButtons) {
    return includesTrafficLightButtons
               ? "The search will always highlight the UI Elements of the frontmost window, including the Traffic "
                 "Light Buttons."
               : "Apart from the Traffic Light Buttons, the search will always highlight the UI Elements of the "
                 "frontmost window.";
}

std::string_view SearchPane::flavorFootnote(FuzzyMatchingFlavor flavor) {
    if (flavor == FuzzyMatchingFlavor::swiskyClassic)
        return "Swisky Classic matches against any part of a word. You separate your search terms with spaces. "
               "Words can be matched in any order, including the UI Element's role. This provides the least amount "
               "of noise, but may require a bit more typing.\n\n"
               "E.g.: to match a button which title is \"`hello friend`\" you could use \"`h f bu`\", or "
               "\"`b fr hel`\". Depending on the context, actually \"`hell`\" may just be enough.";
    return "Swisky Extended is Swisky Classic plus a quick Fuzzy Matching. When your search term doesn't have "
           "spaces, Swisky will try to match against the first letters of consecutive words. This allows you to "
           "reach Targets faster, but may also pollute the results.\n\n"
           "E.g.: to match \"`hello friend`\" you can use \"`hf`\". P.s.: when using the quick Fuzzy Matching you "
           "can't match against UI Element's roles.";
}

QWidget* SearchPane::theScope() {
    auto* section = new QWidget(this);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    for (const ScopeToggle& row : kScopeToggles) {
        auto* toggle = new QCheckBox(QString::fromUtf8(row.label), section);
        auto setting = row.setting();
        toggle->setObjectName(QString::fromStdString(setting.key()));
        bindToggle(toggle, setting);
        if (row.unavailableReason) showAsUnavailable(toggle, row.unavailableReason);
        if (row.note) toggle->setToolTip(QString::fromUtf8(row.note));
        stack->addWidget(toggle);
    }
    scopeFootnote_ = paneFootnote(section);
    stack->addWidget(scopeFootnote_);
    auto trafficLights = Settings::searchIncludesTrafficLightButtons();
    auto showFootnote = [this, trafficLights] { setFootnoteText(scopeFootnote_, scopeFootnote(trafficLights.get())); };
    showFootnote();
    onSettingsChange(scopeFootnote_, {trafficLights.key()}, showFootnote);
    return section;
}

QWidget* SearchPane::theFlavor() {
    auto* section = new QWidget(this);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);

    auto* row = new QFormLayout();
    auto* picker = new QComboBox(section);
    picker->setObjectName("fuzzyMatchingFlavor");
    auto flavor = Settings::fuzzyMatchingFlavor();
    bindPicker<FuzzyMatchingFlavor>(picker, flavor, allCases<FuzzyMatchingFlavor>(), flavorDidChange);
    row->addRow(QStringLiteral("Fuzzy Matching:"), picker);
    stack->addLayout(row);

    flavorFootnote_ = paneFootnote(section);
    stack->addWidget(flavorFootnote_);
    auto showFootnote = [this, flavor] { setFootnoteText(flavorFootnote_, flavorFootnote(flavor.get())); };
    showFootnote();
    onSettingsChange(flavorFootnote_, {flavor.key()}, showFootnote);
    return section;
}

void flavorDidChange(FuzzyMatchingFlavor flavor) {
    auto engine = AppCore::shared().swiskyEngine;
    if (!engine) return;
    engine->searchEngine().fuzzyMatchingFlavor.set(flavor);
}

}  // namespace swisky
