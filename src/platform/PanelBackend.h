#pragma once

#include <memory>

namespace swisky {

class Panel;

// Makes our own windows on one backend. (Panel.h brings in Qt; this header does not.)
class PanelBackend {
public:
    virtual ~PanelBackend() = default;
    // A new panel, not ordered in.
    virtual std::unique_ptr<Panel> createPanel() = 0;
};

}  // namespace swisky
