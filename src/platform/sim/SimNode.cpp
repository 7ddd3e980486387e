#include "platform/sim/SimNode.h"

#include <shared_mutex>
#include <stdexcept>

#include "platform/sim/SimDesktop.h"

namespace swisky {

namespace {

Value appended(const Value& list, const AXUIElementRef& element) {
    ValueList entries = list.asList() ? *list.asList() : ValueList{};
    entries.emplace_back(element);
    return Value(std::move(entries));
}

}  // namespace

SimDesktop& SimNode::desktop() const {
    if (!desktop_) throw std::logic_error("SimNode: an empty handle names no node");
    return *desktop_;
}

pid_t SimNode::pid() const {
    std::shared_lock lock(desktop().mutex_);
    return desktop().state(id_).pid;
}

AXUIElementRef SimNode::element() const {
    std::shared_lock lock(desktop().mutex_);
    desktop().state(id_);  // throws for a handle that names no node
    return desktop().elementOf(id_);
}

SimNode& SimNode::edit(const std::function<void(SimNodeState&)>& change) {
    desktop().editNode(id_, change);
    return *this;
}

SimNode& SimNode::set(std::string_view attribute, Value value) {
    return edit([&](SimNodeState& node) { node.attributes[std::string(attribute)] = std::move(value); });
}

SimNode& SimNode::set(const ValueDict& attributes) {
    return edit([&](SimNodeState& node) {
        for (const auto& [name, value] : attributes) node.attributes[name] = value;
    });
}

SimNode& SimNode::setFrame(const CGRect& frame) { return set({{"AXPosition", frame.origin}, {"AXSize", frame.size}}); }

SimNode& SimNode::unset(std::string_view attribute) {
    return edit([&](SimNodeState& node) {
        if (auto found = node.attributes.find(attribute); found != node.attributes.end()) node.attributes.erase(found);
        if (auto found = node.staged.find(attribute); found != node.staged.end()) node.staged.erase(found);
    });
}

SimNode& SimNode::fail(std::string_view attribute, AXError code) { return answer(attribute, code, Value{}); }

SimNode& SimNode::answer(std::string_view attribute, AXError code, Value value) {
    return edit([&](SimNodeState& node) { node.staged[std::string(attribute)] = SimAnswer{code, std::move(value)}; });
}

SimNode& SimNode::restore(std::string_view attribute) {
    return edit([&](SimNodeState& node) {
        if (auto found = node.staged.find(attribute); found != node.staged.end()) node.staged.erase(found);
    });
}

SimNode& SimNode::failMultiple(AXError code) {
    return edit([&](SimNodeState& node) { node.multipleFailure = code; });
}

SimNode& SimNode::setParameterized(std::string_view attribute, SimParameterizedAnswer answer) {
    return edit([&](SimNodeState& node) { node.parameterized[std::string(attribute)] = std::move(answer); });
}

SimNode& SimNode::failWrites(std::string_view attribute, AXError code) {
    return edit([&](SimNodeState& node) { node.writeFailures[std::string(attribute)] = code; });
}

SimNode& SimNode::ignoreWrites(std::string_view attribute) {
    return edit([&](SimNodeState& node) { node.ignoredWrites.insert(std::string(attribute)); });
}

SimNode& SimNode::failAction(std::string_view action, AXError code) {
    return edit([&](SimNodeState& node) { node.actionFailures[std::string(action)] = code; });
}

SimNode& SimNode::setWindowNumber(CGWindowID number) {
    return edit([&](SimNodeState& node) { node.windowNumber = number; });
}

SimNode& SimNode::appendElement(std::string_view listAttribute, const AXUIElementRef& element) {
    return edit([&](SimNodeState& node) {
        auto& list = node.attributes[std::string(listAttribute)];
        list = appended(list, element);
    });
}

SimNode SimNode::addNode(const ValueDict& attributes) { return SimNode(desktop_, desktop().addNode(pid(), attributes)); }

SimNode SimNode::addChild(const ValueDict& attributes) {
    SimNode child = addNode(attributes);
    child.set("AXParent", element());
    addChild(child);
    return child;
}

SimNode& SimNode::addChild(const SimNode& child) {
    auto reference = child.element();
    appendElement("AXChildren", reference);
    return appendElement("AXVisibleChildren", reference);
}

SimNode SimNode::addTo(std::string_view listAttribute, const ValueDict& attributes) {
    SimNode node = addNode(attributes);
    node.set("AXParent", element());
    appendTo(listAttribute, node);
    return node;
}

SimNode& SimNode::appendTo(std::string_view listAttribute, const SimNode& node) {
    return appendElement(listAttribute, node.element());
}

Value SimNode::value(std::string_view attribute) const {
    std::shared_lock lock(desktop().mutex_);
    const auto& attributes = desktop().state(id_).attributes;
    auto found = attributes.find(attribute);
    return found == attributes.end() ? Value{} : found->second;
}

}  // namespace swisky
