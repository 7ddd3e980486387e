#pragma once

#include <memory>
#include <vector>

#include <QPointer>

#include "engine/TargetView.h"
#include "foundation/Geometry.h"
#include "platform/Panel.h"

class QWidget;

namespace swisky {

// The transparent, click-through panel the Targets are drawn on, floating above everything.
// Main thread only.
class Canvas {
public:
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Panel& panel() { return *panel_; }
    const Panel& panel() const { return *panel_; }

    CGRect frame() const { return panel_->frame(); }
    void setFrame(const CGRect& frame, bool display);
    void orderFrontRegardless() { panel_->orderFrontRegardless(); }
    void orderOut() { panel_->orderOut(); }

    // Never null: the canvas always has a content view.
    QWidget* contentView();
    // The content view takes the view and shows it.
    void addSubview(TargetView* view);
    // Every subview leaves the content view and is deleted later.
    void removeAllSubviews();
    std::vector<TargetView*> subviews() const;

    // The whole canvas is repainted once control returns to the event loop. Views shown or hidden
    // after it add nothing to the region to repaint: uniting a thousand rectangles one by one costs
    // more than a keystroke may.
    void setNeedsDisplay();

private:
    // Where the shown views lie in the content view: all the canvas draws.
    QRect shownSubviewsArea() const;

    std::unique_ptr<Panel> panel_;
    // The shown views in adding order; removed ones wait hidden in the content view for their deletion.
    std::vector<QPointer<TargetView>> subviews_;
};

// The inspector's own canvas, made on first use and kept for the life of the process.
Canvas& inspectorCanvas();

}  // namespace swisky
