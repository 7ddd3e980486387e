#include "platform/linux/AtspiLayoutPrompt.h"

#include "platform/linux/AtspiReply.h"

namespace swisky {

namespace {
// The relation from a browser's window to the document of its tab.
constexpr std::uint32_t kRelationEmbeds = 13;
constexpr std::size_t kMaxDocuments = 4;
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
}  // namespace

int promptEmbeddedLayout(AtspiBus& bus, const AtspiRef& window, AtspiDeadline deadline) {
    int timeout = callTimeoutMs(deadline);
    if (timeout == 0) return 0;
    auto relations = bus.call(window, kAccessible, "GetRelationSet", {}, timeout);
    auto documents = atspiReply::relationTargets(relations, kRelationEmbeds, kMaxDocuments);
    for (const auto& document : documents) {
        // The calls are what start the work; their answers are not needed.
        bus.callAsync(document, "org.a11y.atspi.Component", "GetExtents", {0U}, timeout);
        bus.callAsync(document, kAccessible, "GetState", {}, timeout);
        bus.callAsync(document, kAccessible, "GetAttributes", {}, timeout);
        bus.propertyAsync(document, kAccessible, "Name", timeout);
        bus.propertyAsync(document, kAccessible, "Description", timeout);
        bus.propertyAsync(document, "org.a11y.atspi.Text", "CharacterCount", timeout);
    }
    return static_cast<int>(documents.size());
}

}  // namespace swisky
