#pragma once

#include <sys/types.h>

#include "foundation/Value.h"
#include "platform/linux/atspi/AtspiRef.h"

namespace swisky {

// An element reference of the accessibility bus: one object of one application, named by the
// application's bus name and the object's path. Two other kinds stand for the system-wide element
// and for the application element of a process that has no registered application (yet).
class AtspiElement final : public AXUIElement {
public:
    enum class Kind { object, systemWide, unregisteredApplication };

    static AXUIElementRef make(AtspiRef ref);
    static AXUIElementRef systemWide();
    static AXUIElementRef unregisteredApplication(pid_t pid);

    AtspiElement(Kind kind, AtspiRef ref, pid_t pid) : kind_(kind), ref_(std::move(ref)), pid_(pid) {}

    bool sameElement(const AXUIElement& other) const override;
    std::size_t hash() const override;

    Kind kind() const { return kind_; }
    const AtspiRef& ref() const { return ref_; }
    pid_t pid() const { return pid_; }
    bool isApplication() const { return kind_ == Kind::object && ref_.path == AtspiRef::kRootPath; }

private:
    Kind kind_;
    AtspiRef ref_;
    pid_t pid_;
};

// The backend's element behind a reference; null for references of another backend.
const AtspiElement* atspiElementOf(const AXUIElementRef& element);

}  // namespace swisky
