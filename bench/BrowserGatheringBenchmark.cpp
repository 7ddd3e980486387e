// Gathering a real browser's window showing a local page of 300, 1,500 and 5,000 links and buttons,
// and a toolbar of 80 icons (named, nameless, and named beside an image that never finishes loading),
// in Firefox and in Chromium:
//   Gathering: what one opening of The Input does (all sources, the front window gathered in bulk),
//              each run from a cold start;
//   NaiveWalk: every node of the window read level by level with pipelined calls (role, states,
//              frame, name, children), nothing pruned, for comparison.
// The time column is the mean; the counter median_ms is the median of the runs, app_busy_ms the
// median time the browser's main thread (which answers) was busy meanwhile. A browser's page is
// measured once a gathering holds it (the first gathering after a start is the desktop tests' matter).
// Needs a desktop with the accessibility bus: run inside tests/desktop/session, alone, e.g.
//   tests/desktop/session build/bench/swisky_bench --benchmark_filter=Browser
// A browser that is not installed, or no desktop, skips.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include "Browsers.h"
#include "engine/SearchEngine.h"
#include "platform/Accessibility.h"
#include "platform/Platform.h"
#include "foundation/QtRunLoop.h"
#include "foundation/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiElement.h"
#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/LinuxPlatform.h"

namespace swisky {
namespace {

using desktop::Browser;
using desktop::BrowserKind;
using desktop::BrowserPage;

constexpr auto kStartTime = std::chrono::seconds(60);
constexpr auto kNaiveDeadline = std::chrono::seconds(60);

// Empty when the desktop is usable; else why not.
std::string prepareDesktop() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return "no X11 display: run inside tests/desktop/session";
    static int argc = 1;
    static char name[] = "swisky_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        static QApplication app(argc, argv);
        RunLoop::install(std::make_shared<QtRunLoop>());
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        installLinuxPlatform();
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return "another benchmark made a non-GUI application first: run the browser benchmarks alone";
    }
    if (!AXIsProcessTrusted()) return "desktop accessibility is off or its bus is missing";
    return {};
}

std::string activeWindowTitle() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow", "getwindowname"});
    if (!xdotool.waitForFinished(3000)) return {};
    return xdotool.readAllStandardOutput().toStdString();
}

// Keeps the browser of the running benchmark up between its repetitions; one at a time, so that
// the other never stands in front.
Browser* browserShowing(BrowserKind kind, int controls, BrowserPage page, std::string& error) {
    static std::unique_ptr<Browser> browser;
    static int shownControls = 0;
    static BrowserPage shownPage = BrowserPage::controls;
    if (browser && browser->kind() == kind && shownControls == controls && shownPage == page && browser->isRunning())
        return browser.get();
    browser.reset();  // the last one's page is off the screen before the next one starts
    browser = std::make_unique<Browser>(kind, controls, page);
    shownControls = controls;
    shownPage = page;
    if (!browser->isInstalled()) {
        error = std::string(desktop::browserProgram(kind)) + " is not installed";
        browser.reset();
        return nullptr;
    }
    if (!browser->start()) {
        error = "the browser did not start";
        browser.reset();
        return nullptr;
    }
    auto until = std::chrono::steady_clock::now() + kStartTime;
    while (activeWindowTitle().find(browser->pageTitle()) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) {
            error = "the browser did not show its page in time";
            browser.reset();
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return browser.get();
}

std::shared_ptr<AtspiAccessibility> atspi() {
    return std::dynamic_pointer_cast<AtspiAccessibility>(Platform::current().backends().accessibility);
}

// Runs off the main thread while the main thread's event loop serves Qt, as during an opening.
template <typename Work>
auto offMainThread(Work work) {
    QEventLoop loop;
    auto future = std::async(std::launch::async, [&] {
        auto result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        return result;
    });
    loop.exec();
    return future.get();
}

std::size_t gatherCold(pid_t pid) {
    atspi()->dropSnapshots();
    return offMainThread([pid] { return SearchEngine{}.gatherAllElements(pid).size(); });
}

// A browser that shows its title may still be building the page's tree: wait until a gathering
// holds most of what fits on the screen.
bool waitForPage(const Browser& browser, int controls) {
    const std::size_t enough = std::min(controls, 250);
    auto until = std::chrono::steady_clock::now() + kStartTime;
    while (gatherCold(browser.pid()) < enough) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return true;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of this whole process (every thread, the D-Bus connection's included), in milliseconds.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// CPU time of one thread of another process (its main thread: the process's own id), in
// milliseconds; 0 where it cannot be read.
double threadCpuMs(pid_t pid) {
    QFile stat(QString("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    return QString::fromLatin1(stat.readAll()).section(' ', 0, 0).toDouble() / 1e6;
}

// Openings of The Input are seconds apart, and a browser goes on with work of its own for up to a
// tenth of a second after a gathering (Firefox): each run starts after a rest, untimed, so that it
// is not charged with the one before.
constexpr auto kRestBetweenRuns = std::chrono::milliseconds(500);

// Besides the wall time, the CPU time Swisky spent in it, and the time the application's main
// thread (which answers the calls) was busy: what is left of the wall time is waiting on neither.
template <typename Run>
std::size_t measure(benchmark::State& state, pid_t application, Run run) {
    std::vector<double> milliseconds, cpuMilliseconds, applicationMilliseconds;
    std::size_t result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(kRestBetweenRuns);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        auto cpuStart = processCpuMs();
        auto applicationStart = threadCpuMs(application);
        result = run();
        applicationMilliseconds.push_back(threadCpuMs(application) - applicationStart);
        cpuMilliseconds.push_back(processCpuMs() - cpuStart);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = median(milliseconds);
    state.counters["cpu_ms"] = median(cpuMilliseconds);
    state.counters["app_busy_ms"] = median(applicationMilliseconds);
    return result;
}

// The browser of the run's arguments (kind, controls) holding its page; null, with the run
// skipped and the reason given, when there is none.
Browser* browserOfRun(benchmark::State& state) {
    auto kind = static_cast<BrowserKind>(state.range(0));
    auto controls = static_cast<int>(state.range(1));
    auto page = static_cast<BrowserPage>(state.range(2));
    if (auto error = prepareDesktop(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    std::string error;
    auto* browser = browserShowing(kind, controls, page, error);
    if (!browser) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    if (!waitForPage(*browser, controls)) {
        state.SkipWithError("no gathering held the page in time");
        return nullptr;
    }
    return browser;
}

void BM_BrowserPage_Gathering(benchmark::State& state) {
    auto* browser = browserOfRun(state);
    if (!browser) return;
    pid_t pid = browser->pid();
    auto elements = measure(state, pid, [pid] { return gatherCold(pid); });
    state.counters["elements"] = static_cast<double>(elements);
}

// Every node of the front window, a level at a time: the children lists of one level, then the
// facts of the next, each a pipelined round; nothing left out for being off screen or hidden.
std::size_t naiveWalk(AtspiBus& bus, const AtspiRef& window) {
    AtspiRoleNames roleNames;
    AtspiFetcher fetcher(bus, roleNames, AtspiFetcher::Patience::deadline);
    auto deadline = std::chrono::steady_clock::now() + kNaiveDeadline;
    const AtspiFields facts = fieldBits({AtspiField::role, AtspiField::name, AtspiField::description,
                                         AtspiField::states, AtspiField::extents, AtspiField::childCount});
    std::vector<std::unique_ptr<AtspiNode>> level;
    level.push_back(std::make_unique<AtspiNode>());
    level.back()->ref = window;
    std::size_t count = 0;
    for (int depth = 0; depth < 64 && !level.empty(); ++depth) {
        std::vector<AtspiFetcher::Request> requests;
        for (auto& node : level) requests.push_back({node.get(), facts | fieldBit(AtspiField::children)});
        fetcher.fetch(requests, deadline);
        count += level.size();
        std::vector<std::unique_ptr<AtspiNode>> next;
        for (auto& node : level) {
            for (const auto& child : node->children) {
                next.push_back(std::make_unique<AtspiNode>());
                next.back()->ref = child;
            }
        }
        level = std::move(next);
    }
    return count;
}

void BM_BrowserPage_NaiveWalk(benchmark::State& state) {
    auto* browser = browserOfRun(state);
    if (!browser) return;
    Value window;
    if (AXUIElementCopyAttributeValue(AXUIElementCreateApplication(browser->pid()), "AXFocusedWindow", window) !=
            kAXErrorSuccess ||
        !atspiElementOf(window.asElement()))
        return state.SkipWithError("no front window");
    auto ref = atspiElementOf(window.asElement())->ref();
    AtspiBus bus;
    auto nodes = measure(state, browser->pid(), [&] { return offMainThread([&] { return naiveWalk(bus, ref); }); });
    state.counters["nodes"] = static_cast<double>(nodes);
}

// page: 0 links and buttons, 1 named icons, 2 nameless icons, 3 named icons and an image still loading.
void browserPages(benchmark::internal::Benchmark* benchmark) {
    for (auto kind : {BrowserKind::firefox, BrowserKind::chromium})
        for (int controls : {300, 1500, 5000}) benchmark->Args({static_cast<int>(kind), controls, 0});
    benchmark->ArgNames({"browser", "controls", "page"});
}

// A page that is there is gathered at once, however it stands: nameless icons and a page that never
// finishes loading cost no more than named icons. Chromium leaves a page that never finishes loading
// off the bus (an empty stand-in document in its place): its run gathers the browser's own controls.
void iconPages(benchmark::internal::Benchmark* benchmark) {
    for (auto kind : {BrowserKind::firefox, BrowserKind::chromium})
        for (auto page : {BrowserPage::namedIcons, BrowserPage::namelessIcons, BrowserPage::loadingImage})
            benchmark->Args({static_cast<int>(kind), 80, static_cast<int>(page)});
    benchmark->ArgNames({"browser", "controls", "page"});
}

BENCHMARK(BM_BrowserPage_Gathering)->Apply(browserPages)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
BENCHMARK(BM_BrowserPage_Gathering)->Apply(iconPages)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
BENCHMARK(BM_BrowserPage_NaiveWalk)->Apply(browserPages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace swisky
