#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/AccessibilityBackend.h"
#include "platform/PanelBackend.h"
#include "platform/WorkspaceBackend.h"
#include "platform/sim/SimElement.h"
#include "platform/sim/SimEventTap.h"
#include "platform/sim/SimGlobalShortcuts.h"
#include "platform/sim/SimNode.h"
#include "platform/sim/SimNodeState.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimRecords.h"

class QByteArray;
class QString;

namespace swisky {

// An in-memory desktop: processes with accessibility trees, the window list, posted events, event
// taps, screens, pasteboard, notifications and our own application's state. One per test, staged
// in code (addProcess, SimNode) or from a JSON fixture. Reads are safe from several threads at
// once; observers and callbacks run on the calling thread without the desktop's lock held.
class SimDesktop final : public AccessibilityBackend,
                         public WindowServerBackend,
                         public WorkspaceBackend,
                         public PanelBackend,
                         public std::enable_shared_from_this<SimDesktop> {
public:
    SimDesktop();

    // A fresh desktop installed as every backend of the platform (the US keyboard layout for keys).
    static std::shared_ptr<SimDesktop> install();

    // Adds the processes, trees, screens and window list of a fixture; throws std::runtime_error
    // with the reason when the fixture cannot be read.
    void loadFixture(const QString& path);
    void loadFixtureJson(const QByteArray& json);

    // --- Staging: accessibility
    SimProcess addProcess(pid_t pid, std::optional<std::string> bundleIdentifier, std::optional<std::string> name);
    // The process with that pid; an empty handle when there is none.
    SimProcess process(pid_t pid);
    SimNode systemWide();
    SimNode node(SimNodeId id);
    void quit(pid_t pid);
    // "AXFocusedApplication" of the system-wide element; absent unsets it.
    void setFocusedApplication(std::optional<pid_t> pid);
    // "AXFocusedUIElement" of the system-wide element and of the node's application.
    void setFocusedElement(const SimNode& node);
    // Element at position answers this node whatever the point, or fails with the code; by
    // default it answers the deepest node whose frame holds the point.
    void setElementAtPosition(const SimNode& node);
    void failElementAtPosition(AXError code);
    void hitTestElementAtPosition();
    // While held, hit tests and actions wait, as calls into a hung application do; released, they go on.
    void holdApplicationCalls();
    // Reads of the attribute wait too, until released; under KnownAnswersOnly they fail at once with
    // kAXErrorCannotComplete instead.
    void holdReadsOf(std::string attribute);
    void releaseApplicationCalls();
    void setTrusted(bool trusted);
    // Whether the permission prompt grants trust (it does not by default).
    void setPromptGrantsTrust(bool grants);
    int trustPrompts() const;
    std::vector<SimAction> actions() const;
    std::vector<SimWrite> writes() const;
    void clearAccessibilityLogs();
    // Single attribute reads answered so far, by any thread.
    std::size_t attributeReadCount() const { return attributeReads_; }
    // From now on, single attribute reads are also counted by node and attribute (off by default,
    // which keeps reads cheap for the benchmarks).
    void countReadsByNode();
    // Reads of the node's attribute since countReadsByNode.
    std::size_t readCount(const SimNode& node, std::string_view attribute) const;

    // --- Staging: window server
    void addWindowInfo(const SimWindowInfo& window);
    void setWindowList(std::optional<ValueList> windows);
    void setWindowListUnreadable() { setWindowList(std::nullopt); }
    std::vector<CGEvent> postedEvents() const;
    void clearPostedEvents();
    // Bottom-left origin.
    void setMouseLocation(CGPoint location);
    void setEventTapCreationFails(bool fails);
    // Passes the event through every enabled tap that observes its type, in creation order.
    // Answers the event that comes out, or null when a tap swallowed it.
    CGEventRef deliverToTaps(CGEventRef event);
    // The system switches every tap off for taking too long and tells each of them.
    void timeOutTaps();
    std::size_t liveTapCount() const;

    // --- Staging: workspace
    void setFrontmost(std::optional<pid_t> pid);
    void setMenuBarOwner(std::optional<pid_t> pid);
    // Makes the process frontmost and menu-bar owner and tells the activation observers.
    void activate(pid_t pid);
    std::size_t activationObserverCount() const;
    void setVoiceOver(bool enabled);
    void setOpenURLResult(bool opens);
    std::vector<std::string> openedURLs() const;
    // Frames are bottom-left origin; the visible frame defaults to the frame.
    void addScreen(const CGRect& frame, std::optional<CGRect> visibleFrame = std::nullopt);
    void setScreens(std::vector<NSScreen> screens);
    // The index of the main screen among the screens (first by default); absent means none.
    void setMainScreen(std::optional<std::size_t> index);
    void setSeparateSpaces(bool separate);
    // Another application writes the pasteboard.
    void setPasteboardContents(std::optional<std::string> text);
    // Goes up with every change of the pasteboard, ours or another application's.
    int pasteboardChangeCount() const;
    std::vector<std::string> postedNotifications() const;
    // Of every notification, or of the one named.
    std::size_t distributedObserverCount(const std::optional<std::string>& name = std::nullopt) const;
    std::vector<SimAnnouncement> announcements() const;
    void setBundleIdentifier(std::string identifier);
    void setShortVersionString(std::optional<std::string> version);
    void setSystemMajorVersion(int version);
    int activateSelfCount() const;
    int hideSelfCount() const;
    int terminateSelfCount() const;
    // The desktop's global key grabs.
    SimGlobalShortcuts& globalShortcuts() { return *globalShortcuts_; }

    // --- Staging: our own panels. Ordered-in panels are entries of the window list (layer = level,
    // owner = our process); staging a new window list drops them until they are ordered again.
    void setOwnProcessIdentifier(pid_t pid);
    pid_t ownProcessIdentifier() const;
    // Another application takes the keyboard: the key panel resigns.
    void resignKeyPanel();
    // The live panel with that window number, else null.
    Panel* panel(CGWindowID windowNumber) const;
    // Without a compositor our panels show no translucency (on by default). Main thread.
    void setCompositorRunning(bool running) { compositorRunning_ = running; }
    bool compositorRunning() const { return compositorRunning_; }

    // --- PanelBackend
    std::unique_ptr<Panel> createPanel() override;

    // --- AccessibilityBackend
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

    // --- WindowServerBackend
    std::optional<ValueList> windowList() override;
    void post(const CGEvent& event) override;
    CFMachPortRef createEventTap(CGEventMask mask, CGEventTapCallBack callback) override;
    CGPoint mouseLocation() override;

    // --- WorkspaceBackend
    std::vector<NSRunningApplication> runningApplications() override;
    std::optional<NSRunningApplication> frontmostApplication() override;
    std::optional<NSRunningApplication> menuBarOwningApplication() override;
    bool isVoiceOverEnabled() override;
    bool openURL(const std::string& url) override;
    ObserverToken observeDidActivateApplication(std::function<void(const NSRunningApplication&)> handler) override;
    void removeActivationObserver(ObserverToken token) override;
    std::vector<NSScreen> screens() override;
    std::optional<NSScreen> mainScreen() override;
    bool screensHaveSeparateSpaces() override;
    void pasteboardClear() override;
    bool pasteboardSetString(const std::string& text) override;
    std::optional<std::string> pasteboardString() override;
    void postDistributedNotification(const std::string& name) override;
    ObserverToken observeDistributedNotification(const std::string& name, std::function<void()> handler) override;
    void removeDistributedObserver(ObserverToken token) override;
    void postAnnouncement(const std::string& text, NSAccessibilityPriorityLevel priority) override;
    std::string bundleIdentifier() override;
    std::optional<std::string> shortVersionString() override;
    int systemMajorVersion() override;
    void activateSelf() override;
    void hideSelf() override;
    void terminateSelf() override;

private:
    friend class SimNode;
    friend class SimProcess;
    friend class SimPanel;

    struct Process {
        pid_t pid = -1;
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> name;
        SimNodeId application = kSimNoNode;
        bool quit = false;
    };
    struct DistributedObserver {
        std::string name;
        std::function<void()> handler;
    };
    enum class PositionMode { hitTest, fixed, failing };

    // Under the lock.
    SimNodeId createNode(pid_t pid, ValueDict attributes);
    SimNodeState& state(SimNodeId id);
    const SimNodeState* findState(SimNodeId id) const;
    AXUIElementRef elementOf(SimNodeId id) const;
    const Process* findProcess(pid_t pid) const;
    std::optional<NSRunningApplication> runningApplicationOf(std::optional<pid_t> pid) const;
    // The node an element names when it is valid (ours, and of a running process); else the error.
    AXError resolve(const AXUIElementRef& element, SimNodeId& id) const;
    SimNodeId hitTest(SimNodeId root, CGPoint point) const;
    std::vector<SimNodeId> childNodes(const SimNodeState& node) const;
    double firstScreenHeight() const;

    // Panels (lock inside; main thread).
    enum class PanelPlace { frontOfLevel, below };
    void placePanel(const Panel& panel, PanelPlace place, CGWindowID relativeTo = 0);
    void updatePanelEntry(const Panel& panel);
    void removePanelEntry(CGWindowID number);
    void makeKeyPanel(Panel* panel);
    void forgetPanel(Panel* panel);
    ValueDict panelEntry(const Panel& panel) const;
    // Under the lock.
    void eraseWindowEntry(CGWindowID number);

    // False for a held read under KnownAnswersOnly, which fails instead of waiting.
    bool waitWhileHeld(std::string_view attribute = {});

    // Locks.
    void editNode(SimNodeId id, const std::function<void(SimNodeState&)>& change);
    SimNodeId addNode(pid_t pid, ValueDict attributes);
    // The taps still alive, in creation order.
    std::vector<std::shared_ptr<SimEventTap>> liveTaps() const;

    const std::uint64_t serial_;
    mutable std::shared_mutex mutex_;

    // Accessibility
    std::vector<SimNodeState> nodes_;  // node id n lives at n - 1
    std::vector<Process> processes_;
    SimNodeId systemWide_ = kSimNoNode;
    PositionMode positionMode_ = PositionMode::hitTest;
    SimNodeId fixedPositionNode_ = kSimNoNode;
    AXError positionError_ = kAXErrorNoValue;
    std::mutex holdMutex_;
    std::condition_variable holdReleased_;
    bool holding_ = false;
    std::string heldAttribute_;
    bool trusted_ = true;
    bool promptGrantsTrust_ = false;
    int trustPrompts_ = 0;
    std::vector<SimAction> actions_;
    std::vector<SimWrite> writes_;
    std::atomic<std::size_t> attributeReads_{0};
    std::atomic<bool> countsReadsByNode_{false};
    mutable std::mutex readsByNodeMutex_;
    std::map<std::pair<SimNodeId, std::string>, std::size_t, std::less<>> readsByNode_;
    std::shared_ptr<SimGlobalShortcuts> globalShortcuts_ = std::make_shared<SimGlobalShortcuts>();

    // Window server
    std::optional<ValueList> windowList_ = ValueList{};
    std::vector<CGEvent> postedEvents_;
    CGPoint mouseLocation_;
    bool tapCreationFails_ = false;
    std::vector<std::weak_ptr<SimEventTap>> taps_;

    // Panels
    pid_t ownPID_ = ::getpid();
    CGWindowID nextPanelNumber_ = 90001;
    std::vector<Panel*> panels_;
    Panel* keyPanel_ = nullptr;
    bool compositorRunning_ = true;

    // Workspace
    std::optional<pid_t> frontmost_;
    std::optional<pid_t> menuBarOwner_;
    ObserverToken nextToken_ = 1;
    std::map<ObserverToken, std::function<void(const NSRunningApplication&)>> activationObservers_;
    std::map<ObserverToken, DistributedObserver> distributedObservers_;
    bool voiceOver_ = false;
    bool openURLResult_ = true;
    std::vector<std::string> openedURLs_;
    std::vector<NSScreen> screens_;
    std::optional<std::size_t> mainScreen_ = 0;
    bool separateSpaces_ = true;
    std::optional<std::string> pasteboard_;
    int pasteboardChangeCount_ = 0;
    std::vector<std::string> postedNotifications_;
    std::vector<SimAnnouncement> announcements_;
    std::string bundleIdentifier_ = "app.swisky.Swisky";
    std::optional<std::string> shortVersion_;
    int systemMajorVersion_ = 14;
    int activateSelfCount_ = 0;
    int hideSelfCount_ = 0;
    int terminateSelfCount_ = 0;
};

}  // namespace swisky
