#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/AccessibilityBackend.h"
#include "platform/linux/atspi/AtspiBus.h"
#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/atspi/AtspiFrames.h"
#include "platform/linux/atspi/AtspiLatePage.h"
#include "platform/linux/AtspiFrontWindows.h"
#include "platform/linux/atspi/AtspiSnapshot.h"

namespace swisky {

class AtspiElement;
class AtspiTrustWatcher;
class X11Connection;

// The accessibility operations on the real desktop: AT-SPI 2 over D-Bus. Reading a window's children
// gathers its whole subtree at once and answers the reads that follow from that snapshot for a
// moment, while the window's own facts stay a few live calls;
// writes and actions always go to the application. Safe to call from several threads at once.
class AtspiAccessibility : public AccessibilityBackend, public std::enable_shared_from_this<AtspiAccessibility> {
public:
    static constexpr int kMaxAncestors = 64;
    static constexpr int kMaxHitTestDepth = 32;

    AtspiAccessibility();
    ~AtspiAccessibility() override;

    // Readies the front window of an application that has just come to the front for the gathering
    // that may follow: its embedded documents start their layout. Off the main thread; a few bounded
    // calls. False while there is nothing to ready yet (an application just started, not on the bus,
    // or its window without a document yet), worth another try; true once done, or when it no longer
    // is in front.
    bool prepareFrontWindow(pid_t pid);
    // Reads the application's front window in the background for an opening's questions about it
    // (another window of it came to the front, or it was in front before Swisky started).
    void readFrontWindowSoon(pid_t pid);

    bool isProcessTrusted() override;
    void promptForTrust() override;

    AXUIElementRef systemWideElement() override;
    AXUIElementRef applicationElement(pid_t pid) override;

    AXError copyAttributeValue(const AXUIElementRef& element, std::string_view attribute, Value& value) override;
    AXError copyMultipleAttributeValues(const AXUIElementRef& element, const std::vector<std::string>& attributes,
                                        ValueList& values) override;
    AXError copyParameterizedAttributeValue(const AXUIElementRef& element, std::string_view attribute,
                                            const Value& parameter, Value& value) override;
    AXError setAttributeValue(const AXUIElementRef& element, std::string_view attribute, const Value& value) override;
    AXError performAction(const AXUIElementRef& element, std::string_view action) override;
    AXError elementAtPosition(const AXUIElementRef& element, float x, float y, AXUIElementRef& result) override;
    AXError pidOf(const AXUIElementRef& element, pid_t& pid) override;
    AXError windowOf(const AXUIElementRef& element, CGWindowID& window) override;

    // Runs on the main thread when the desktop's accessibility switch changes. By default it posts
    // the distributed notification "com.apple.accessibility.api" through the workspace.
    void setTrustChangeHandler(std::function<void()> handler);
    // Off: every read goes to the application call by call (for comparisons).
    void setSnapshotsEnabled(bool enabled) { snapshotsEnabled_ = enabled; }
    // Off: snapshots are gathered level by level, as for toolkits without an object cache.
    void setToolkitCacheEnabled(bool enabled) { toolkitCacheEnabled_ = enabled; }
    // Forgets every snapshot, so that the next read gathers afresh.
    void dropSnapshots() { snapshots_.clear(); }

private:
    struct TopLevel {
        AtspiNode node;
    };
    // An application's showing windows and the offset each one's frames need to be on the screen
    // (none where they already are), as measured at one moment.
    struct WindowOffsets {
        std::chrono::steady_clock::time_point measuredAt;
        std::vector<std::pair<AtspiRef, std::optional<CGPoint>>> windows;
    };
    static constexpr std::chrono::milliseconds kWindowOffsetsLifetime = AtspiSnapshotCache::kLifetime;
    static constexpr std::size_t kMaxWindowOffsets = 64;

    AXError systemWideAttribute(std::string_view attribute, Value& value);
    AXError applicationAttribute(const AtspiRef& app, std::string_view attribute, Value& value);
    AXError objectAttributes(const AtspiRef& ref, const std::vector<std::string>& attributes, ValueList& values);
    AXError windowAttribute(const AtspiRef& ref, std::string_view attribute, Value& value, bool& handled);
    AXError selectedTextRange(const AtspiRef& ref, Value& value);

    std::optional<AtspiRef> applicationOf(const AtspiElement& element);
    std::optional<pid_t> activeWindowPid();
    std::vector<TopLevel> topLevelsOf(const AtspiRef& app);
    std::optional<AtspiRef> frontWindowOf(const AtspiRef& app);
    // Measures the factor by which the application's toolkit scales its windows past the frames it
    // reports, against the X server, and rescales the top levels' frames when it changed.
    void measureFrameScale(const AtspiRef& app, std::vector<TopLevel>& topLevels);
    // Off the main thread: the front window, kept with its frame and X window for the main thread.
    std::optional<AtspiRef> readFrontWindow(const AtspiRef& app);
    void refreshFrontWindowSoon(const AtspiRef& app);
    // On the main thread, from what was kept and the X server: the front window while it still is,
    // its frame and full-screen state, its X window. Nothing elsewhere, or where nothing is known.
    std::optional<AtspiRef> knownFrontWindow(const AtspiRef& app);
    bool knownWindowAttributes(const AtspiRef& ref, const std::vector<std::string>& attributes, ValueList& values);
    std::optional<X11WindowId> knownXWindow(const AtspiRef& ref);
    std::optional<AtspiRef> topLevelAncestorOf(const AtspiRef& ref);
    std::optional<AtspiRef> focusedDescendantOf(const AtspiRef& window);
    std::optional<CGRect> extentsOf(const AtspiRef& ref);
    AtspiSnapshotRef snapshotOf(const AtspiRef& ref, const std::vector<std::string>& attributes);
    AtspiSnapshotRef gatherWindow(const AtspiRef& window);
    AtspiSnapshotRef buildSnapshot(const AtspiRef& window, AtspiDeadline deadline);
    AtspiRef descendToPoint(AtspiRef from, CGPoint point, CGPoint windowOffset, CGPoint shift);
    std::optional<std::uint64_t> xWindowOf(const AtspiRef& window, bool* fullScreen);
    std::optional<WindowPlacement> placementOf(const AtspiRef& window, const CGRect& reported);
    std::vector<std::pair<AtspiRef, std::optional<CGPoint>>> windowOffsetsOf(const std::string& bus);
    std::optional<CGPoint> windowOffsetOf(const AtspiRef& ref, const AtspiSnapshot* snapshot);
    std::vector<AtspiFrameSeam> seamsOf(const std::string& bus);
    std::optional<CGPoint> seamShiftOf(const AtspiRef& ref, const AtspiSnapshot* snapshot);
    std::optional<CGPoint> liveOffsetOf(const AtspiRef& ref, const AtspiSnapshot* snapshot);
    void noteSeams(const std::string& bus, const std::vector<AtspiFrameSeam>& seams);

    X11Connection* x11();
    void forgetTheOldBus();

    std::unique_ptr<AtspiBus> bus_;
    AtspiRoleNames roleNames_;
    AtspiSnapshotCache snapshots_;
    AtspiHeldPages heldPages_;
    std::unique_ptr<AtspiTrustWatcher> trust_;
    std::atomic<bool> snapshotsEnabled_{true};
    std::atomic<bool> toolkitCacheEnabled_{true};

    AtspiFrontWindows frontWindows_;

    std::mutex offsetsMutex_;
    std::map<std::string, WindowOffsets> windowOffsets_;
    std::map<std::string, std::vector<AtspiFrameSeam>> seams_;

    std::once_flag x11Once_;
    std::unique_ptr<X11Connection> x11_;
};

}  // namespace swisky
