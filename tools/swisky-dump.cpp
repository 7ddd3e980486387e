// A developer's tool: gathers the frontmost application's elements on the current desktop exactly
// as one opening of The Input does (all five sources, the user's search settings) and prints one
// line per element, then the number of elements and the time the gathering took.
// With --runs N it gathers N times, each from a cold start, and prints the median time too.
#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

#include "engine/SearchEngine.h"
#include "platform/Accessibility.h"
#include "foundation/QtRunLoop.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/Platform.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/LinuxPlatform.h"

using namespace swisky;

namespace {

constexpr const char* kUsage = "usage: swisky-dump [--help] [--runs N]";

// A value's first line, marked when more lines followed, so that each element stays on one line.
std::string oneLine(const std::string& text) {
    auto end = text.find_first_of("\r\n");
    if (end == std::string::npos) return text;
    return text.substr(0, end) + " [...]";
}

std::string orDash(const std::optional<std::string>& text) { return text ? oneLine(*text) : "-"; }

struct Options {
    int runs = 1;
    bool help = false;
    std::string error;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--runs" && i + 1 < argc) {
            char* end = nullptr;
            long runs = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || runs < 1 || runs > 1000) options.error = "--runs takes a number from 1 to 1000";
            else options.runs = static_cast<int>(runs);
        } else {
            options.error = "unknown argument " + argument;
        }
        if (!options.error.empty()) break;
    }
    return options;
}

// "Swisky Sample (pid 1234, swisky sample)" for the process read.
std::string applicationName(pid_t pid) {
    auto app = NSRunningApplication::runningApplicationWithProcessIdentifier(pid);
    std::string name = app && app->localizedName ? *app->localizedName : "an unnamed application";
    std::string bundle = app && app->bundleIdentifier ? ", " + *app->bundleIdentifier : "";
    return name + " (pid " + std::to_string(pid) + bundle + ")";
}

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
    const Options options = parseOptions(argc, argv);
    if (options.help) {
        std::printf("%s\n\nGathers the frontmost application's elements on this X11 desktop as one opening of\n"
                    "The Input does, prints one line per element and the time it took.\n"
                    "  --runs N  gather N times, each from a cold start, and print the median time\n",
                    kUsage);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "swisky-dump: %s\n%s\n", options.error.c_str(), kUsage);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("swisky-dump: no X11 display (DISPLAY is not set): there is nothing to read\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    RunLoop::install(std::make_shared<QtRunLoop>());
    UserDefaults::install(std::make_shared<PersistentUserDefaults>());
    installLinuxPlatform();

    if (!AXIsProcessTrusted()) {
        std::fputs("swisky-dump: desktop accessibility is off (or its bus cannot be reached): applications show\n"
                   "no controls. Switch it on, for example with Swisky's permission panel, and restart them.\n",
                   stderr);
        return 1;
    }
    const pid_t pid = processToGather();
    if (pid < 0) {
        std::fputs("swisky-dump: no application is frontmost\n", stderr);
        return 1;
    }
    std::printf("reading %s\n", applicationName(pid).c_str());
    const int runs = options.runs;
    AccessibilityElementSet elements;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(gather(pid, elements));
    const double milliseconds = times.front();

    std::printf("%-16s | %-16s | %-24s | %-24s | %-24s | frame\n", "role", "role description", "title", "label", "value");
    for (const auto& element : elements) print(element);
    std::printf("%zu elements of %s gathered in %.1f ms\n", elements.size(), applicationName(pid).c_str(),
                milliseconds);
    if (runs > 1) {
        std::sort(times.begin(), times.end());
        std::printf("median of %d cold gatherings: %.1f ms (fastest %.1f, slowest %.1f)\n", runs, times[times.size() / 2],
                    times.front(), times.back());
    }
    return 0;
}
