#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QStringList>
#include <QVariant>

#include "foundation/Geometry.h"
#include "platform/linux/atspi/AtspiRef.h"

namespace swisky::atspiReply {

// Decoders for the reply shapes of the accessibility interfaces. Each tolerates a malformed reply
// by giving an empty or absent result.

// The first argument unwrapped from a property read's variant.
QVariant firstArgument(const QDBusMessage& reply);
std::string variantText(const QDBusMessage& reply);

AtspiRef ref(const QDBusArgument& argument);
AtspiRef ref(const QVariant& value);
// A reply whose first argument is an object reference, "(so)" (also inside a property variant).
AtspiRef ref(const QDBusMessage& reply);
// A reply whose first argument is a list of object references, "a(so)": its first `most` entries;
// the rest of a flooding reply is never unpacked.
std::vector<AtspiRef> refList(const QDBusMessage& reply, std::size_t most = SIZE_MAX);

// The targets of one relation type in a relation set, "a(ua(so))": at most `most` of them.
std::vector<AtspiRef> relationTargets(const QDBusMessage& reply, std::uint32_t type, std::size_t most);

// The state set, "au": two 32-bit words making one 64-bit set.
std::uint64_t states(const QDBusArgument& argument);
std::uint64_t states(const QDBusMessage& reply);

// The extents, "(iiii)" or four numbers "iiii".
std::optional<CGRect> extents(const QDBusMessage& reply);

std::optional<double> number(const QDBusMessage& reply);
std::optional<std::int64_t> integer(const QDBusMessage& reply);
std::optional<bool> boolean(const QDBusMessage& reply);

// A property read's "a{sv}" (GetAll), by name; empty for anything else.
QVariantMap propertyMap(const QDBusMessage& reply);

// The interface names that matter, as atspiInterface flags.
std::uint32_t interfaceFlags(const QStringList& interfaces);

}  // namespace swisky::atspiReply
