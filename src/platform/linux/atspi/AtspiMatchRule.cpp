#include "platform/linux/atspi/AtspiMatchRule.h"

#include <QDBusArgument>
#include <QList>
#include <QStringList>

#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {

QVariant atspiStateMatchRule(std::initializer_list<int> states) {
    constexpr int kMatchAll = 1;
    std::uint64_t set = 0;
    for (int state : states) set |= atspiState::bit(state);
    QDBusArgument rule;
    rule.beginStructure();
    rule << QList<int>{static_cast<int>(set & 0xffffffffU), static_cast<int>(set >> 32)} << kMatchAll;
    rule.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    rule.endMap();
    rule << kMatchAll << QList<int>{} << kMatchAll << QStringList{} << kMatchAll << false;
    rule.endStructure();
    return QVariant::fromValue(rule);
}

}  // namespace swisky
