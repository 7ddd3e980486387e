#pragma once

#include <memory>

#include "platform/Panel.h"

namespace swisky {

// Makes our own windows on one backend.
class PanelBackend {
public:
    virtual ~PanelBackend() = default;
    // A new panel, not ordered in.
    virtual std::unique_ptr<Panel> createPanel() = 0;
};

}  // namespace swisky
