#include "platform/linux/atspi/AtspiReply.h"

#include <QDBusObjectPath>
#include <QDBusVariant>

#include "platform/linux/atspi/AtspiNode.h"

namespace swisky::atspiReply {

namespace {

bool isReply(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QVariant unwrap(QVariant value) {
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::VariantType) {
            QDBusVariant inner;
            argument >> inner;
            return unwrap(inner.variant());
        }
    }
    return value;
}

bool isArgument(const QVariant& value) { return value.metaType() == QMetaType::fromType<QDBusArgument>(); }

// Another application chooses what its reply holds: a value of an unexpected type is read as
// nothing, never demarshalled as something else (a number read as text would be a wild pointer).
bool holds(const QDBusArgument& argument, const char* signature) {
    return argument.currentSignature() == QLatin1String(signature);
}

}  // namespace

QVariant firstArgument(const QDBusMessage& reply) {
    if (!isReply(reply)) return {};
    return unwrap(reply.arguments().first());
}

std::string variantText(const QDBusMessage& reply) { return firstArgument(reply).toString().toStdString(); }

AtspiRef ref(const QDBusArgument& argument) {
    if (!holds(argument, "(so)")) return {};
    QString bus;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> bus >> path;
    argument.endStructure();
    return {bus.toStdString(), path.path().toStdString()};
}

AtspiRef ref(const QVariant& value) {
    auto unwrapped = unwrap(value);
    if (!isArgument(unwrapped)) return {};
    return ref(unwrapped.value<QDBusArgument>());
}

AtspiRef ref(const QDBusMessage& reply) {
    if (!isReply(reply)) return {};
    return ref(reply.arguments().first());
}

std::vector<AtspiRef> refList(const QDBusMessage& reply, std::size_t most) {
    std::vector<AtspiRef> refs;
    auto value = firstArgument(reply);
    if (!isArgument(value)) return refs;
    const auto argument = value.value<QDBusArgument>();
    if (!holds(argument, "a(so)")) return refs;
    argument.beginArray();
    while (!argument.atEnd() && refs.size() < most) refs.push_back(ref(argument));
    argument.endArray();
    return refs;
}

std::vector<AtspiRef> relationTargets(const QDBusMessage& reply, std::uint32_t type, std::size_t most) {
    std::vector<AtspiRef> targets;
    auto value = firstArgument(reply);
    if (!isArgument(value)) return targets;
    const auto argument = value.value<QDBusArgument>();
    if (!holds(argument, "a(ua(so))")) return targets;
    // An object has a relation or two of each type; a flooding set is read no further than this.
    constexpr int kMaxRelations = 64;
    argument.beginArray();
    for (int seen = 0; !argument.atEnd() && targets.size() < most && seen < kMaxRelations; ++seen) {
        uint relation = 0;
        argument.beginStructure();
        argument >> relation;
        argument.beginArray();
        // Other relations' targets are never unpacked.
        while (relation == type && !argument.atEnd() && targets.size() < most) targets.push_back(ref(argument));
        argument.endArray();
        argument.endStructure();
    }
    argument.endArray();
    return targets;
}

std::uint64_t states(const QDBusArgument& argument) {
    std::uint64_t set = 0;
    if (!holds(argument, "au")) return set;
    argument.beginArray();
    int word = 0;
    while (!argument.atEnd()) {
        uint bits = 0;
        argument >> bits;
        if (word < 2) set |= std::uint64_t{bits} << (32 * word);
        ++word;
    }
    argument.endArray();
    return set;
}

std::uint64_t states(const QDBusMessage& reply) {
    auto value = firstArgument(reply);
    if (isArgument(value)) return states(value.value<QDBusArgument>());
    // QtDBus may hand a plain "au" over already converted.
    std::uint64_t set = 0;
    int word = 0;
    for (const auto& bits : value.toList()) {
        if (word < 2) set |= std::uint64_t{bits.toUInt()} << (32 * word);
        ++word;
    }
    return set;
}

std::optional<CGRect> extents(const QDBusMessage& reply) {
    // Text ranges answer four separate numbers; components one structure.
    if (auto arguments = reply.arguments(); isReply(reply) && arguments.size() >= 4 &&
                                             arguments[0].metaType() == QMetaType::fromType<int>())
        return CGRectMake(arguments[0].toInt(), arguments[1].toInt(), arguments[2].toInt(), arguments[3].toInt());
    auto value = firstArgument(reply);
    if (!isArgument(value)) return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (!holds(argument, "(iiii)")) return std::nullopt;
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return CGRectMake(x, y, width, height);
}

std::optional<double> number(const QDBusMessage& reply) {
    auto value = firstArgument(reply);
    bool ok = false;
    double result = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return result;
}

std::optional<std::int64_t> integer(const QDBusMessage& reply) {
    auto value = firstArgument(reply);
    bool ok = false;
    auto result = value.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return result;
}

std::optional<bool> boolean(const QDBusMessage& reply) {
    auto value = firstArgument(reply);
    if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return value.toBool();
}

QVariantMap propertyMap(const QDBusMessage& reply) {
    QVariantMap map;
    if (!isReply(reply)) return map;
    auto value = reply.arguments().first();
    if (!isArgument(value)) return map;
    const auto argument = value.value<QDBusArgument>();
    if (!holds(argument, "a{sv}")) return map;
    argument.beginMap();
    while (!argument.atEnd()) {
        QString name;
        QDBusVariant entry;
        argument.beginMapEntry();
        argument >> name >> entry;
        argument.endMapEntry();
        map.insert(name, unwrap(entry.variant()));
    }
    argument.endMap();
    return map;
}

std::uint32_t interfaceFlags(const QStringList& interfaces) {
    std::uint32_t flags = 0;
    if (interfaces.contains("org.a11y.atspi.Hyperlink")) flags |= atspiInterface::hyperlink;
    if (interfaces.contains("org.a11y.atspi.Text")) flags |= atspiInterface::text;
    return flags;
}

}  // namespace swisky::atspiReply
