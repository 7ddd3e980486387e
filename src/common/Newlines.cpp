#include "common/Newlines.h"

namespace swisky {

namespace {

bool beginsWithNewline(const std::string& text) { return text.starts_with('\n') || text.starts_with("\r\n"); }

}  // namespace

void removeTrailingNewline(std::string& text) {
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
}

void ensureLeadingNewline(std::string& text) {
    if (!beginsWithNewline(text)) text.insert(text.begin(), '\n');
}

void ensureTrailingNewline(std::string& text) {
    if (!text.ends_with('\n')) text.push_back('\n');
}

}  // namespace swisky
