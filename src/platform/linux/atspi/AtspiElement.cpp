#include "platform/linux/atspi/AtspiElement.h"

namespace swisky {

AXUIElementRef AtspiElement::make(AtspiRef ref) {
    return std::make_shared<const AtspiElement>(Kind::object, std::move(ref), -1);
}

AXUIElementRef AtspiElement::systemWide() { return std::make_shared<const AtspiElement>(Kind::systemWide, AtspiRef{}, -1); }

AXUIElementRef AtspiElement::unregisteredApplication(pid_t pid) {
    return std::make_shared<const AtspiElement>(Kind::unregisteredApplication, AtspiRef{}, pid);
}

bool AtspiElement::sameElement(const AXUIElement& other) const {
    auto element = dynamic_cast<const AtspiElement*>(&other);
    if (!element || element->kind_ != kind_) return false;
    switch (kind_) {
        case Kind::object:
            return ref_ == element->ref_;
        case Kind::systemWide:
            return true;
        case Kind::unregisteredApplication:
            return pid_ == element->pid_;
    }
    return false;
}

std::size_t AtspiElement::hash() const {
    switch (kind_) {
        case Kind::object:
            return AtspiRefHash{}(ref_);
        case Kind::systemWide:
            return 0x5157;
        case Kind::unregisteredApplication:
            return std::hash<pid_t>{}(pid_) ^ 0xa991;
    }
    return 0;
}

const AtspiElement* atspiElementOf(const AXUIElementRef& element) {
    return dynamic_cast<const AtspiElement*>(element.get());
}

}  // namespace swisky
