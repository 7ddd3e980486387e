#include "platform/linux/atspi/AtspiLayoutPrompt.h"

#include "platform/linux/atspi/AtspiReply.h"

namespace swisky {

namespace {
// The relation from a browser's window to the document of its tab.
constexpr std::uint32_t kRelationEmbeds = 13;
constexpr std::size_t kMaxDocuments = 4;
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
}  // namespace

AtspiLayoutPrompt::AtspiLayoutPrompt(AtspiBus& bus, const AtspiRef& window)
    : bus_(bus), window_(window), relations_(bus.callAsync(window, kAccessible, "GetRelationSet")) {}

bool AtspiLayoutPrompt::promptIfAnswered() {
    if (!done_ && relations_.isFinished()) prompt(relations_.reply());
    return done_;
}

int AtspiLayoutPrompt::promptWhenAnswered() {
    if (done_) return 0;
    return prompt(bus_.finish(window_, relations_));
}

int AtspiLayoutPrompt::prompt(const QDBusMessage& relations) {
    done_ = true;
    auto documents = atspiReply::relationTargets(relations, kRelationEmbeds, kMaxDocuments);
    for (const auto& document : documents) {
        // The calls are what start the work; their answers are not needed.
        bus_.callAsync(document, "org.a11y.atspi.Component", "GetExtents", {0U});
        bus_.callAsync(document, kAccessible, "GetState");
        bus_.callAsync(document, kAccessible, "GetAttributes");
        bus_.propertyAsync(document, kAccessible, "Name");
        bus_.propertyAsync(document, kAccessible, "Description");
        bus_.propertyAsync(document, "org.a11y.atspi.Text", "CharacterCount");
        bus_.callAsync(document, "org.a11y.atspi.Text", "GetRangeExtents", {0, 1, 0U});
    }
    return static_cast<int>(documents.size());
}

}  // namespace swisky
