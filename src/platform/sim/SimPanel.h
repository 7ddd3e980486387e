#pragma once

#include <memory>

#include <QImage>

#include "platform/Panel.h"

namespace swisky {

class SimDesktop;

// A panel of the in-memory desktop: ordered in, it is an entry of the desktop's window list. It
// outlives its desktop harmlessly (then it only keeps its own state).
class SimPanel final : public Panel {
public:
    SimPanel(std::weak_ptr<SimDesktop> desktop, CGWindowID number);
    ~SimPanel() override;

    CGWindowID windowNumber() const override { return number_; }
    bool showsTranslucency() const override;

protected:
    void applyFrame(bool display) override;
    void applyLevel() override;
    void applyAlpha() override;
    void applyContentWidget(QWidget* previous) override;
    void applyOrderFront() override;
    void applyOrderOut() override;
    void applyOrderBelow(CGWindowID windowNumber) override;
    bool applyMakeKey() override;

private:
    std::weak_ptr<SimDesktop> desktop_;
    CGWindowID number_;
};

// What the panel shows, as the screen would: its background, then its content, at the panel's
// alpha, over transparency. One pixel per point. Without translucency, as an X server without a
// compositor shows a shaped window: the pixels of the dithered coverage, opaque in their
// premultiplied colour, the others not at all.
QImage renderPanel(const Panel& panel);

}  // namespace swisky
