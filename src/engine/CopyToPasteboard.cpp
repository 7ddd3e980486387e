#include "engine/CopyToPasteboard.h"

#include "platform/Workspace.h"

namespace swisky {

void copyToPasteboard(const std::optional<std::string>& text) {
    if (!text) return;
    NSPasteboard::clearContents();
    NSPasteboard::setString(*text);
}

}  // namespace swisky
