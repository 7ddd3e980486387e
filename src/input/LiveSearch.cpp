#include "input/LiveSearch.h"

#include "core/AppCore.h"
#include "engine/SwiskyEngine.h"
#include "input/TheInput.h"

namespace swisky {

namespace {

void searchAndShow(SwiskyEngineProtocol& engine, const std::string& text) {
    auto matches = engine.searchEngine().search(engine.allElements(), trimmedSearchText(text));
    engine.removeTargets();
    engine.showTargets(matches);
}

}  // namespace

std::string trimmedSearchText(const std::string& text) {
    constexpr const char* blanks = " \t";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void valueDidChange(const std::string& text) {
    if (auto& engine = AppCore::shared().swiskyEngine) searchAndShow(*engine, text);
}

void reapplyCurrentSearch(SwiskyEngineProtocol& engine, const TheInput& theInput) {
    searchAndShow(engine, theInput.value.get());
}

}  // namespace swisky
