#include "platform/sim/SimFixtureLoader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/sim/SimDesktop.h"

namespace swisky {

namespace {

// Keys of a node object that are not attributes.
const std::set<QString> kNodeKeys{"id", "children", "windowNumber", "failMultiple"};

[[noreturn]] void fault(const std::string& message) { throw std::runtime_error("fixture: " + message); }

std::vector<double> numbers(const QJsonValue& json, qsizetype count, const char* what) {
    auto array = json.toArray();
    if (!json.isArray() || array.size() != count)
        fault(std::string(what) + " needs " + std::to_string(count) + " numbers");
    std::vector<double> result;
    for (const auto& entry : array) {
        if (!entry.isDouble()) fault(std::string(what) + " needs numbers");
        result.push_back(entry.toDouble());
    }
    return result;
}

// A number that must be a whole one within a long's range (casting any other is undefined).
long wholeNumber(double number, const char* what) {
    constexpr double kLimit = 9007199254740992.0;  // 2^53: every whole double below it is exact
    if (!(std::abs(number) <= kLimit) || std::trunc(number) != number)
        fault(std::string(what) + " needs whole numbers");
    return static_cast<long>(number);
}

CGRect rectOf(const QJsonValue& json) {
    auto n = numbers(json, 4, "a rect");
    return CGRectMake(n[0], n[1], n[2], n[3]);
}

// Integers written without a fraction stay integers, as the platform's number objects do.
Value numberOf(const QJsonValue& json) {
    if (json.toVariant().typeId() == QMetaType::LongLong) return Value(json.toInteger());
    return Value(json.toDouble());
}

bool refersToNodes(const QJsonValue& json) {
    if (json.isArray()) {
        for (const auto& entry : json.toArray())
            if (refersToNodes(entry)) return true;
        return false;
    }
    if (!json.isObject()) return false;
    auto object = json.toObject();
    if (object.contains("ref")) return true;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (refersToNodes(it.value())) return true;
    return false;
}

std::optional<pid_t> optionalPid(const QJsonObject& object, const char* key) {
    if (!object.contains(key) || object[key].isNull()) return std::nullopt;
    if (!object[key].isDouble()) fault(std::string(key) + " must be a pid");
    return static_cast<pid_t>(object[key].toInteger());
}

std::optional<std::string> optionalText(const QJsonObject& object, const char* key) {
    if (!object[key].isString()) return std::nullopt;
    return object[key].toString().toStdString();
}

}  // namespace

void SimFixtureLoader::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fault("cannot open " + path.toStdString());
    loadJson(file.readAll());
}

void SimFixtureLoader::loadJson(const QByteArray& json) {
    QJsonParseError error;
    auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fault(error.errorString().toStdString() + " at offset " + std::to_string(error.offset));
    if (!document.isObject()) fault("the top level must be an object");
    loadDesktop(document.object());
}

void SimFixtureLoader::loadDesktop(const QJsonObject& fixture) {
    for (const auto& screen : fixture["screens"].toArray()) {
        auto object = screen.toObject();
        std::optional<CGRect> visible;
        if (object.contains("visibleFrame")) visible = rectOf(object["visibleFrame"]);
        desktop_.addScreen(rectOf(object["frame"]), visible);
    }
    if (fixture.contains("mainScreen")) {
        auto main = fixture["mainScreen"];
        desktop_.setMainScreen(main.isNull() ? std::nullopt : std::optional<std::size_t>(main.toInteger()));
    }
    if (fixture.contains("separateSpaces")) desktop_.setSeparateSpaces(fixture["separateSpaces"].toBool());
    if (fixture.contains("trusted")) desktop_.setTrusted(fixture["trusted"].toBool());
    if (fixture.contains("voiceOver")) desktop_.setVoiceOver(fixture["voiceOver"].toBool());

    for (const auto& process : fixture["processes"].toArray()) loadProcess(process.toObject());
    if (fixture.contains("systemWide")) fillNode(desktop_.systemWide(), fixture["systemWide"].toObject());

    if (fixture.contains("windowList")) {
        auto list = fixture["windowList"];
        if (list.isNull()) desktop_.setWindowListUnreadable();
        for (const auto& entry : list.toArray()) {
            auto window = entry.toObject();
            desktop_.addWindowInfo(SimWindowInfo{static_cast<CGWindowID>(window["number"].toInteger()),
                                                 static_cast<pid_t>(window["pid"].toInteger(-1)),
                                                 rectOf(window["bounds"]), window["layer"].toInt(),
                                                 window["ownerName"].toString().toStdString()});
        }
    }

    if (fixture.contains("frontmost")) desktop_.setFrontmost(optionalPid(fixture, "frontmost"));
    if (fixture.contains("menuBarOwner")) desktop_.setMenuBarOwner(optionalPid(fixture, "menuBarOwner"));
    if (fixture.contains("focusedApplication")) desktop_.setFocusedApplication(optionalPid(fixture, "focusedApplication"));
    applyDeferred();
    if (fixture.contains("focusedElement"))
        desktop_.setFocusedElement(nodeNamed(fixture["focusedElement"].toString().toStdString()));
}

void SimFixtureLoader::loadProcess(const QJsonObject& json) {
    auto pid = optionalPid(json, "pid");
    if (!pid) fault("a process needs a pid");
    SimProcess process = desktop_.addProcess(*pid, optionalText(json, "bundleIdentifier"), optionalText(json, "name"));
    if (json.contains("application")) fillNode(process, json["application"].toObject());
    if (json.contains("menuBar")) fillNode(process.addMenuBar(), json["menuBar"].toObject());
    if (json.contains("extrasMenuBar")) fillNode(process.addExtrasMenuBar(), json["extrasMenuBar"].toObject());
    for (const auto& window : json["windows"].toArray()) fillNode(process.addWindow(), window.toObject());
    if (json["quit"].toBool()) process.quit();
}

void SimFixtureLoader::fillNode(SimNode node, const QJsonObject& json) {
    if (json.contains("id")) {
        auto id = json["id"].toString().toStdString();
        if (!named_.emplace(id, node).second) fault("two nodes named " + id);
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!kNodeKeys.count(it.key())) setAttribute(node, it.key().toStdString(), it.value());
    if (json.contains("windowNumber")) node.setWindowNumber(static_cast<CGWindowID>(json["windowNumber"].toInteger()));
    if (json.contains("failMultiple")) node.failMultiple(static_cast<AXError>(json["failMultiple"].toInt()));
    for (const auto& child : json["children"].toArray()) fillNode(node.addChild(), child.toObject());
}

void SimFixtureLoader::setAttribute(SimNode node, const std::string& attribute, const QJsonValue& json) {
    if (!resolvingReferences_ && refersToNodes(json)) {
        deferred_.push_back([this, node, attribute, json] { setAttribute(node, attribute, json); });
        return;
    }
    auto object = json.toObject();
    if (json.isObject() && object.contains("error")) {
        auto code = static_cast<AXError>(object["error"].toInt());
        node.answer(attribute, code, object.contains("value") ? valueOf(node, object["value"]) : Value{});
        return;
    }
    node.set(attribute, valueOf(node, json));
}

Value SimFixtureLoader::valueOf(SimNode owner, const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Null: return Value{};
    case QJsonValue::Bool: return Value(json.toBool());
    case QJsonValue::Double: return numberOf(json);
    case QJsonValue::String: return Value(json.toString().toStdString());
    case QJsonValue::Array: {
        ValueList list;
        for (const auto& entry : json.toArray()) list.push_back(valueOf(owner, entry));
        return Value(std::move(list));
    }
    case QJsonValue::Object: break;
    case QJsonValue::Undefined: fault("undefined value");
    }
    auto object = json.toObject();
    if (object.size() != 1) fault("a typed value has exactly one key");
    auto kind = object.begin().key();
    auto inner = object.begin().value();
    if (kind == "point") {
        auto n = numbers(inner, 2, "a point");
        return CGPoint{n[0], n[1]};
    }
    if (kind == "size") {
        auto n = numbers(inner, 2, "a size");
        return CGSize{n[0], n[1]};
    }
    if (kind == "rect") return rectOf(inner);
    if (kind == "range") {
        auto n = numbers(inner, 2, "a range");
        return CFRange{wholeNumber(n[0], "a range"), wholeNumber(n[1], "a range")};
    }
    if (kind == "url") return URL{inner.toString().toStdString()};
    if (kind == "double") return Value(inner.toDouble());
    if (kind == "placeholder") return AXErrorPlaceholder{static_cast<AXError>(inner.toInt())};
    if (kind == "ref") return nodeNamed(inner.toString().toStdString()).element();
    if (kind == "node") {
        SimNode node = owner.addNode();
        fillNode(node, inner.toObject());
        return node.element();
    }
    if (kind == "dict") {
        ValueDict dict;
        auto entries = inner.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            dict[it.key().toStdString()] = valueOf(owner, it.value());
        return Value(std::move(dict));
    }
    fault("unknown value kind " + kind.toStdString());
}

SimNode SimFixtureLoader::nodeNamed(const std::string& id) const {
    auto found = named_.find(id);
    if (found == named_.end()) fault("no node named " + id);
    return found->second;
}

void SimFixtureLoader::applyDeferred() {
    resolvingReferences_ = true;
    for (const auto& set : deferred_) set();
    deferred_.clear();
    resolvingReferences_ = false;
}

}  // namespace swisky
