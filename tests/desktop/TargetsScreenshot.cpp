#include "TargetsScreenshot.h"

#include "DesktopTestSupport.h"
#include "QtPanelsInstalled.h"
#include "engine/Canvas.h"
#include "engine/TargetView.h"
#include "platform/Workspace.h"

namespace swisky::desktop {

std::string saveScreenshotWithTargets(const std::string& name, const AccessibilityElementSet& elements) {
    QtPanelsInstalled panels;
    auto screens = NSScreen::screens();
    std::string path;
    if (!screens.empty()) {
        const auto screen = screens.front().frame;
        Canvas canvas;
        canvas.setFrame(screen, true);
        for (const auto& element : elements) {
            // Top-left accessibility frames to the canvas's bottom-left coordinates.
            auto frame = CGRectMake(element.position().x, screen.height() - element.position().y - element.size().height,
                                    element.size().width, element.size().height);
            canvas.addSubview(new TargetView(frame, false));
        }
        canvas.orderFrontRegardless();
        runEventsFor(kDrawTime);
        path = saveScreenshot(name);
        canvas.orderOut();
    }
    return path;
}

}  // namespace swisky::desktop
