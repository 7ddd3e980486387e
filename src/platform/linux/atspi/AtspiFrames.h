#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

// A frame that says something: mapped, with a size (toolkits answer -1 everywhere, or an empty size,
// for objects they have not laid out).
bool hasUsableExtents(const AtspiNode& node);

// Some applications embed one toolkit's controls in another's, and the embedded ones report their
// frames from another origin: LibreOffice's own controls (toolbars, document, status bar) inside its
// GTK window leave out the GTK menu bar above them and come out a menu bar's height too high
// (LibreOffice 7.4 with GTK 3; nothing moves once it reports them from the screen's origin). The
// seam shows where an element has its parent's size (to a pixel or two: Calc's GTK sheet-tab
// buttons sit 24 pixels high in its own 23-pixel tab bar) but not its origin: the parent's frame
// is the one that matches the screen, so the element's subtree moves by the difference, until a
// seam back into the window's own toolkit moves it again. Walks down from the window.
// Answers the seams where the shift changes (at most kMaxFrameSeams), for reads made later outside
// the snapshot.
struct AtspiFrameSeam {
    AtspiRef ref;
    // How far the element at the seam and everything under it move.
    CGPoint shift;
};
inline constexpr std::size_t kMaxFrameSeams = 64;
std::vector<AtspiFrameSeam> reconcileFrames(const AtspiRef& window,
                                            std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// A showing object whose frame its toolkit does not know (LibreOffice 7.4 with GTK 3 answers -1 x -1
// for the page of a notebook whose tabs are hidden, which holds every page of its dialogs) spans its
// showing members' frames and is marked framedByMembers: without a frame, nothing under it was
// gathered. Deepest first, so that such objects inside one another are framed too.
void frameFromMembers(const AtspiRef& window, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// Where the X server has a window: its frame (with the window manager's decorations), its own
// rectangle, and the left and top margins its toolkit draws around the visible window (shadows).
struct WindowPlacement {
    CGRect frame;
    CGRect area;
    std::optional<CGPoint> toolkitMargins;
};

// Toolkits that cannot give screen coordinates (GTK 4.8 on X11) report every frame relative to the
// window, the window itself at (0, 0); none is needed once they give screen coordinates. Measured against where the X server has the window, the offset that
// turns such frames into screen coordinates: the window's own origin plus the toolkit's margins (taken
// as equal on both sides where the toolkit does not say). None when the window's frame already is
// where the X server has it.
std::optional<CGPoint> windowRelativeOffset(const CGRect& reported, const WindowPlacement& placement);

CGRect movedBy(const CGRect& frame, CGPoint offset);

// Toolkits scaled by a factor of their own (Qt's QT_SCALE_FACTOR, GTK 3's GDK_SCALE) report every
// frame before that scaling: a Qt 6.4 dialog at (284, 134) 537 x 400 that the X server has at
// (426, 201) 806 x 600. The factor one of a process's windows gives when its reported frame and
// its X window's area agree on it in both sides and in the origin; none near 1 (frames in screen
// pixels, or only off by a window's decorations).
std::optional<double> frameScale(const std::vector<CGRect>& reportedWindows, const std::vector<CGRect>& xAreas);

// A frame in screen pixels from one reported before the toolkit's scaling; unmapped ones stay.
CGRect scaledBy(const CGRect& frame, double scale);

// Moves every usable frame by the offset.
void moveFrames(std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes, CGPoint offset);

}  // namespace swisky
