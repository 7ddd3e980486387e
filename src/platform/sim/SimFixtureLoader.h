#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/SimNode.h"

class QByteArray;
class QString;

namespace swisky {

class SimDesktop;

// Stages a SimDesktop from a JSON fixture: processes with their trees, screens, the window list
// and the focus. Throws std::runtime_error naming the fault when the fixture is malformed.
class SimFixtureLoader {
public:
    explicit SimFixtureLoader(SimDesktop& desktop) : desktop_(desktop) {}

    void loadFile(const QString& path);
    void loadJson(const QByteArray& json);

private:
    void loadDesktop(const QJsonObject& fixture);
    void loadProcess(const QJsonObject& process);
    void fillNode(SimNode node, const QJsonObject& json);
    void setAttribute(SimNode node, const std::string& attribute, const QJsonValue& json);
    Value valueOf(SimNode owner, const QJsonValue& json);
    SimNode nodeNamed(const std::string& id) const;
    void applyDeferred();

    SimDesktop& desktop_;
    std::map<std::string, SimNode> named_;
    // Attributes that refer to nodes by id are set once every node exists.
    std::vector<std::function<void()>> deferred_;
    bool resolvingReferences_ = false;
};

}  // namespace swisky
