// A developer's tool: gathers the frontmost application's elements on the current desktop exactly
// as one opening of The Input does (all five sources, the user's search settings) and prints one
// line per element, then the number of elements and the time the gathering took.
// With --runs N it gathers N times, each from a cold start, and prints the median time too.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

#include "engine/SearchEngine.h"
#include "platform/Accessibility.h"
#include "platform/QtRunLoop.h"
#include "platform/Tasks.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/Platform.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxPlatform.h"

using namespace swisky;

namespace {

std::string orDash(const std::optional<std::string>& text) { return text ? *text : "-"; }

// The process one opening acts on: the frontmost application, else the focused one.
pid_t processToGather() {
    if (auto frontmost = NSWorkspace::frontmostApplication()) return frontmost->processIdentifier;
    return AXEngine2{}.focusedApplicationPID().value_or(-1);
}

void print(const AccessibilityElement& element) {
    std::printf("%-16s | %-16s | %-24s | %-24s | %-24s | (%.0f, %.0f, %.0f x %.0f)\n",
                std::string(rawValue(element.role())).c_str(), element.roleDescription().c_str(),
                orDash(element.title()).c_str(), orDash(element.label()).c_str(), orDash(element.value()).c_str(),
                element.position().x, element.position().y, element.size().width, element.size().height);
}

// One gathering on the thread pool, as an opening runs it; the main thread keeps serving Qt.
double gather(pid_t pid, AccessibilityElementSet& elements) {
    // Every run starts cold, as an opening does: nothing kept from the run before.
    if (auto atspi = std::dynamic_pointer_cast<AtspiAccessibility>(Platform::current().backends().accessibility))
        atspi->dropSnapshots();
    double milliseconds = 0;
    auto task = runTask(TaskPriority::high, [&](const TaskHandle&) {
        auto start = std::chrono::steady_clock::now();
        elements = SearchEngine{}.gatherAllElements(pid);
        milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    while (!task->isFinished()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return milliseconds;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RunLoop::install(std::make_shared<QtRunLoop>());
    UserDefaults::install(std::make_shared<PersistentUserDefaults>());
    installLinuxPlatform();

    if (!AXIsProcessTrusted()) std::fputs("desktop accessibility is off: expect no elements\n", stderr);
    const pid_t pid = processToGather();
    const int runs = argc == 3 && std::string(argv[1]) == "--runs" ? std::max(1, std::atoi(argv[2])) : 1;
    AccessibilityElementSet elements;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(gather(pid, elements));
    const double milliseconds = times.front();

    std::printf("%-16s | %-16s | %-24s | %-24s | %-24s | frame\n", "role", "role description", "title", "label", "value");
    for (const auto& element : elements) print(element);
    std::printf("%zu elements of pid %d gathered in %.1f ms\n", elements.size(), static_cast<int>(pid), milliseconds);
    if (runs > 1) {
        std::sort(times.begin(), times.end());
        std::printf("median of %d cold gatherings: %.1f ms (fastest %.1f, slowest %.1f)\n", runs, times[times.size() / 2],
                    times.front(), times.back());
    }
    return 0;
}
