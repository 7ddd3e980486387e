#include "platform/GlobalShortcut.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <utility>

namespace swisky {

namespace {

constexpr std::pair<CGEventFlags, std::uint32_t> kModifierMasks[] = {
    {kCGEventFlagMaskCommand, kCarbonCommandMask},
    {kCGEventFlagMaskShift, kCarbonShiftMask},
    {kCGEventFlagMaskAlternate, kCarbonOptionMask},
    {kCGEventFlagMaskControl, kCarbonControlMask},
};

std::optional<std::int64_t> integerField(const QJsonObject& object, const char* field) {
    auto value = object.value(QLatin1String(field));
    if (!value.isDouble()) return std::nullopt;
    double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 2147483647.0) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

}  // namespace

std::uint32_t carbonModifiers(CGEventFlags flags) {
    std::uint32_t carbon = 0;
    for (auto [eventMask, carbonMask] : kModifierMasks)
        if (flags & eventMask) carbon |= carbonMask;
    return carbon;
}

CGEventFlags eventFlagsFromCarbonModifiers(std::uint32_t carbon) {
    CGEventFlags flags = 0;
    for (auto [eventMask, carbonMask] : kModifierMasks)
        if (carbon & carbonMask) flags |= eventMask;
    return flags;
}

std::string globalShortcutDefaultsKey(std::string_view name) { return "GlobalShortcut_" + std::string(name); }

Value globalShortcutStoredValue(const std::optional<GlobalShortcut>& shortcut) {
    if (!shortcut) return false;
    QJsonObject object;
    object.insert("carbonKeyCode", static_cast<qint64>(shortcut->keyCode));
    object.insert("carbonModifiers", static_cast<qint64>(carbonModifiers(shortcut->modifiers)));
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<GlobalShortcut> globalShortcutFromStoredValue(const std::optional<Value>& stored) {
    if (!stored) return std::nullopt;
    auto text = stored->asText();
    if (!text) return std::nullopt;
    auto document = QJsonDocument::fromJson(QByteArray::fromStdString(*text));
    if (!document.isObject()) return std::nullopt;
    auto keyCode = integerField(document.object(), "carbonKeyCode");
    auto modifiers = integerField(document.object(), "carbonModifiers");
    if (!keyCode || !modifiers || *modifiers < 0) return std::nullopt;
    return GlobalShortcut{*keyCode, eventFlagsFromCarbonModifiers(static_cast<std::uint32_t>(*modifiers))};
}

void storeGlobalShortcutDefaultIfUnset(UserDefaults& defaults, const GlobalShortcutName& name) {
    auto key = globalShortcutDefaultsKey(name.name);
    if (defaults.contains(key) || !name.defaultShortcut) return;
    defaults.set(key, globalShortcutStoredValue(name.defaultShortcut));
}

std::optional<GlobalShortcut> currentGlobalShortcut(const UserDefaults& defaults, const GlobalShortcutName& name) {
    auto stored = defaults.object(globalShortcutDefaultsKey(name.name));
    if (!stored) return name.defaultShortcut;
    return globalShortcutFromStoredValue(stored);
}

}  // namespace swisky
