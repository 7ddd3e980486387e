#pragma once

#include "storedsettings/FuzzyMatchingFlavor.h"
#include "settings/SettingsPane.h"

class QLabel;

namespace swisky {

// What the search gathers (the scope) and how it matches (the flavour).
class SearchPane : public SettingsPane {
public:
    explicit SearchPane(QWidget* parent = nullptr);

    static std::string_view scopeFootnote(bool includesTrafficLightButtons);
    static std::string_view flavorFootnote(FuzzyMatchingFlavor flavor);

private:
    QWidget* theScope();
    QWidget* theFlavor();

    QLabel* scopeFootnote_ = nullptr;
    QLabel* flavorFootnote_ = nullptr;
};

// The picker's change handler: the running engine's search uses the new flavour from its next search.
void flavorDidChange(FuzzyMatchingFlavor flavor);

}  // namespace swisky
