#pragma once

#include <memory>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/Panel.h"

namespace swisky {

class TheInspectorView;

// The inspector's popover: a small click-through panel that floats beside an element with the
// inspector's view in it, below the element when there is room, else above. Main thread only.
class InspectorPopover {
public:
    static constexpr double kGap = 4;
    static constexpr int kInset = 6;

    InspectorPopover();
    ~InspectorPopover();

    // Replaces the content and shows it beside the anchor (bottom-left screen coordinates).
    void show(TheInspectorView* view, const CGRect& anchor);
    void close();

    bool isShown() const { return panel_->isVisible(); }
    Panel& panel() { return *panel_; }
    TheInspectorView* view() const { return view_; }

    // Where a popover of that size goes for the anchor on the screens (bottom-left coordinates).
    static CGRect placement(const CGSize& size, const CGRect& anchor, const std::vector<CGRect>& screens);

private:
    std::unique_ptr<Panel> panel_;
    TheInspectorView* view_ = nullptr;  // owned by the panel's content
};

}  // namespace swisky
