#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessibility/AccessibilityElement.h"
#include "foundation/Geometry.h"

class QImage;

// Support for the tests that run on a real X11 desktop (tests/desktop/session starts one).
namespace swisky::desktop {

// Time limits read as 5s or 300ms in every desktop test.
using namespace std::chrono_literals;

// Long enough for the desktop to answer one action: a helper program to finish, the sample to log a click.
inline constexpr std::chrono::milliseconds kAnswerTime{5s};
// Long enough for a window just shown or changed to be on the screen.
inline constexpr std::chrono::milliseconds kDrawTime{500};
// Long enough for an event that must not come to have arrived, were it sent.
inline constexpr std::chrono::milliseconds kQuietTime{300};

// Runs Qt's events between tries of the condition until it holds or `limit` has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Watches the main thread's event loop from the moment it is made: the longest time between two
// turns of the loop, i.e. the longest the main thread was held by one piece of work.
class MainLoopWatch {
public:
    MainLoopWatch();
    ~MainLoopWatch();
    MainLoopWatch(const MainLoopWatch&) = delete;
    MainLoopWatch& operator=(const MainLoopWatch&) = delete;

    std::chrono::milliseconds longestGap() const;
    void restart();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// Runs a helper program with a time limit; its standard output, or absent when it failed.
std::optional<std::string> runTool(const std::string& program, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds limit = kAnswerTime);

// Runs Qt's events for a while, where there is no condition to wait for: a window being drawn for a
// screenshot, or time for something that must not come to have come.
void runEventsFor(std::chrono::milliseconds duration);

// The lines of a text file (an activation log), oldest first; none when it does not exist.
std::vector<std::string> linesOf(const std::string& path);
// Waits for the line to appear in the file after its first `since` lines (its size before acting).
bool waitForNewLine(const std::string& path, const std::string& line, std::size_t since,
                    std::chrono::milliseconds limit);
// The frame a sample application wrote for a label into its geometry file ("<label>\t<x> <y> <w> <h>").
std::optional<CGRect> frameInGeometryFile(const std::string& path, const std::string& label);

// Runs a gathering off the main thread, as an opening does, while Qt keeps running here; absent when it
// has not come back within `limit`.
std::optional<AccessibilityElementSet> gatherOffMainThread(const std::function<AccessibilityElementSet()>& gather,
                                                           std::chrono::milliseconds limit);
// Every element the search engine gathers from the application, off the main thread; absent when the
// gathering has not come back within `limit`.
std::optional<AccessibilityElementSet> gatherAllElementsOf(pid_t pid, std::chrono::milliseconds limit);
// The middle of an element's frame, where a click at it lands.
CGPoint centreOf(const AccessibilityElement& element);
// The first element of the role whose title or value is the text.
const AccessibilityElement* findTitled(const AccessibilityElementSet& elements, AccessibilityElementRole role,
                                       const std::string& title);
// An element's title, or without one its value.
std::string textOf(const AccessibilityElement& element);
// The elements of the role whose text starts with the prefix, in order.
std::vector<const AccessibilityElement*> startingWith(const AccessibilityElementSet& elements,
                                                      AccessibilityElementRole role, const std::string& prefix);

// The elements one a line, with their texts and frames, cut after `limit` characters: for a test's trace.
std::string describe(const AccessibilityElementSet& elements, std::size_t limit = 8000);

// Whether the application is frontmost and its focused window can be read on the accessibility bus.
bool isFrontmostOnTheBus(pid_t pid);
// The title of the active X window; empty when there is none.
std::string activeWindowTitle();
// The frame of an X window, or of the active one, as xdotool reports it (top-left coordinates); absent when
// there is no such window.
std::optional<CGRect> xWindowFrame(const std::string& windowId);
std::optional<CGRect> activeXWindowFrame();
// Asks the window manager to activate the process's window whose title matches the regular expression;
// false when there is no such window. Does not wait for it to become active.
bool activateWindowOf(pid_t pid, const std::string& titlePattern);

// Whether our X window's top-level sits directly below the top-level that holds `other` in the
// stacking order (the window manager frames managed windows).
::testing::AssertionResult isStackedDirectlyBelow(unsigned long ours, unsigned long other);

// Saves a picture of the whole screen as <name>.png in the artifacts directory; returns its path.
std::string saveScreenshot(const std::string& name);
// The picture saveScreenshot saves, read back.
QImage screenshot(const std::string& name);
// Mean brightness (red + green + blue) of the 20-pixel square whose top-left corner is at x, y: without
// a compositor the dimming is drawn as spaced lines.
double brightness(const QImage& image, int x, int y);

// The sample GTK application (tests/desktop/sample_app.py): one instance serves every test and is
// stopped when the tests end.
class SampleApp {
public:
    // Started on first use; fails the calling test when it does not come up.
    static SampleApp& shared();
    static void stopShared();

    ~SampleApp();

    pid_t pid() const { return pid_; }
    // Makes its window the active one again and waits for that.
    bool activate();
    bool isActive() const;
    // The activation log: "<kind> <label>" lines, oldest first.
    std::vector<std::string> activations() const;
    bool waitForActivation(const std::string& line, std::chrono::milliseconds limit = kAnswerTime) const;
    // Waits for the line to appear after the first `since` lines (activations().size() before acting).
    bool waitForNewActivation(const std::string& line, std::size_t since,
                              std::chrono::milliseconds limit = kAnswerTime) const;
    // Where a labelled control ("Save", "Medium", "Name", ...) or "window" (the client area) is on the
    // screen, in top-left coordinates.
    std::optional<CGRect> frameOf(const std::string& label) const;

    struct Process;

private:
    SampleApp() = default;
    bool start();

    std::unique_ptr<Process> process_;
    pid_t pid_ = -1;
    std::string logPath_;
    std::string geometryPath_;
};

// A left click at a top-left point through the platform's event calls, as Swisky clicks.
void clickAt(CGPoint point);
// A key with modifier flags (virtual key code), down then up.
void pressKey(std::uint16_t keyCode, std::uint64_t flags = 0);

}  // namespace swisky::desktop
