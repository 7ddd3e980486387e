#include "engine/AnnouncementText.h"

namespace swisky {

std::string announcementText(const AccessibilityElement& element) {
    return element.label().value_or("") + " " + element.title().value_or("") + " " + element.value().value_or("");
}

}  // namespace swisky
