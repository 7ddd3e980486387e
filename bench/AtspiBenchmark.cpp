// Reading the front window of a real application over AT-SPI, three ways:
//   PlainCalls:  one blocking D-Bus call per fact, the way a naive backend answers each attribute;
//   Live:        the backend with snapshots off (each element's attributes read with pipelined calls);
//   Snapshot:    the backend as Swisky runs it (the window gathered in bulk, then read from memory).
// Each walks the showing elements from the window down, reading the 13 attributes of an element
// record per element, and the role and frame of every child again before entering it, as Swisky's
// walk does. Run by hand inside tests/desktop/session; without an accessibility bus it skips.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

#include "accessibility/AXEngine2.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/atspi/AtspiBus.h"
#include "platform/linux/atspi/AtspiReply.h"
#include "platform/linux/atspi/AtspiRoles.h"

namespace swisky {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplicationName = "gtk3-widget-factory";

void ensureQt() {
    static int argc = 1;
    static char name[] = "swisky_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
}

// The benchmarked application, started when it is not running yet and stopped at exit.
struct Target {
    std::unique_ptr<AtspiBus> bus = std::make_unique<AtspiBus>();
    std::unique_ptr<QProcess> process;
    std::optional<AtspiRef> app;

    std::optional<AtspiRef> find() {
        for (const auto& candidate : bus->applications()) {
            auto name = bus->property(candidate, kAccessible, "Name");
            if (atspiReply::variantText(name) == kApplicationName) return candidate;
        }
        return std::nullopt;
    }

    bool start() {
        if (!bus->isConnected()) return false;
        if ((app = find())) return true;
        process = std::make_unique<QProcess>();
        process->start(kApplicationName, {});
        for (int i = 0; i < 100 && !app; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            app = find();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it map its window
        return app.has_value();
    }

    ~Target() {
        if (process) {
            process->terminate();
            process->waitForFinished(2000);
        }
    }
};

Target& target() {
    static Target instance;
    return instance;
}

bool prepare(benchmark::State& state) {
    ensureQt();
    if (!target().start()) {
        state.SkipWithError("no accessibility bus or no gtk3-widget-factory: run inside tests/desktop/session");
        return false;
    }
    return true;
}

// ---- the backend's walk ----------------------------------------------------------------------

void walkBackend(AtspiAccessibility& ax, const AXUIElementRef& element, int depth, int& count) {
    ValueList record;
    if (ax.copyMultipleAttributeValues(element, AXEngine2::elementRecordAttributes(), record) != kAXErrorSuccess) return;
    ++count;
    Value children;
    if (depth > 40 || ax.copyAttributeValue(element, "AXVisibleChildren", children) != kAXErrorSuccess) return;
    const auto* list = children.asList();
    if (!list) return;
    for (const auto& child : *list) {
        Value role;
        ValueList frame;
        ax.copyAttributeValue(child.asElement(), "AXRole", role);
        ax.copyMultipleAttributeValues(child.asElement(), {"AXPosition", "AXSize"}, frame);
        walkBackend(ax, child.asElement(), depth + 1, count);
    }
}

void runBackend(benchmark::State& state, bool snapshots, bool toolkitCache = true) {
    if (!prepare(state)) return;
    AtspiAccessibility ax;
    ax.setSnapshotsEnabled(snapshots);
    ax.setToolkitCacheEnabled(toolkitCache);
    pid_t pid = target().bus->pidOf(target().app->bus).value_or(-1);
    int count = 0;
    for (auto _ : state) {
        ax.dropSnapshots();
        count = 0;
        Value window;
        auto app = ax.applicationElement(pid);
        if (ax.copyAttributeValue(app, "AXFocusedWindow", window) != kAXErrorSuccess) {
            state.SkipWithError("no front window");
            return;
        }
        walkBackend(ax, window.asElement(), 0, count);
    }
    state.counters["elements"] = count;
}

void BM_AtspiWindow_Snapshot(benchmark::State& state) { runBackend(state, true); }
void BM_AtspiWindow_Live(benchmark::State& state) { runBackend(state, false); }
// As for toolkits without an object cache (Qt): the snapshot gathered level by level.
void BM_AtspiWindow_SnapshotLevelByLevel(benchmark::State& state) { runBackend(state, true, false); }

// What the display engine reads on the main thread at each opening: the front window and its
// frame, full-screen state and window number, from a cold start.
void BM_AtspiFrontWindow_DisplayReads(benchmark::State& state) {
    if (!prepare(state)) return;
    AtspiAccessibility ax;
    pid_t pid = target().bus->pidOf(target().app->bus).value_or(-1);
    for (auto _ : state) {
        ax.dropSnapshots();
        Value window, position, size, fullScreen;
        if (ax.copyAttributeValue(ax.applicationElement(pid), "AXFocusedWindow", window) != kAXErrorSuccess) {
            state.SkipWithError("no front window");
            return;
        }
        ax.copyAttributeValue(window.asElement(), "AXPosition", position);
        ax.copyAttributeValue(window.asElement(), "AXSize", size);
        ax.copyAttributeValue(window.asElement(), "AXFullScreen", fullScreen);
        CGWindowID number = 0;
        ax.windowOf(window.asElement(), number);
        benchmark::DoNotOptimize(number);
    }
}

// ---- one blocking call per fact ----------------------------------------------------------------

struct PlainWalker {
    AtspiBus& bus;
    int count = 0;

    QDBusMessage get(const AtspiRef& ref, const char* interface, const char* name) {
        return bus.property(ref, interface, name);
    }

    std::uint32_t role(const AtspiRef& ref) {
        auto role = static_cast<std::uint32_t>(atspiReply::integer(bus.call(ref, kAccessible, "GetRole")).value_or(0));
        bus.call(ref, kAccessible, "GetState");
        get(ref, kAccessible, "Parent");
        get(ref, kAccessible, "ChildCount");
        return role;
    }

    void frame(const AtspiRef& ref) {
        bus.call(ref, "org.a11y.atspi.Component", "GetExtents", {0U});  // position
        bus.call(ref, "org.a11y.atspi.Component", "GetExtents", {0U});  // size
    }

    void record(const AtspiRef& ref) {
        auto atspiRole = role(ref);
        bus.call(ref, kAccessible, "GetLocalizedRoleName");
        get(ref, kAccessible, "Name");
        get(ref, kAccessible, "Description");
        frame(ref);
        switch (valueSourceOf(atspiRole, 0, 0)) {
            case AtspiValueSource::text:
                bus.call(ref, "org.a11y.atspi.Text", "GetText", {0, -1});
                break;
            case AtspiValueSource::number:
                get(ref, "org.a11y.atspi.Value", "CurrentValue");
                break;
            case AtspiValueSource::checkedState:
                bus.call(ref, kAccessible, "GetState");
                break;
            default:
                break;
        }
        get(ref, kAccessible, "AccessibleId");
        ++count;
    }

    void walk(const AtspiRef& ref, int depth) {
        record(ref);
        if (depth > 40) return;
        auto children = atspiReply::refList(bus.call(ref, kAccessible, "GetChildren"));
        for (const auto& child : children) {
            auto states = atspiReply::states(bus.call(child, kAccessible, "GetState"));
            if (!atspiState::has(states, atspiState::showing)) continue;
            role(child);
            frame(child);
            walk(child, depth + 1);
        }
    }
};

void BM_AtspiWindow_PlainCalls(benchmark::State& state) {
    if (!prepare(state)) return;
    auto& bus = *target().bus;
    // The front window: the application's active top-level child.
    std::optional<AtspiRef> window;
    for (const auto& child : atspiReply::refList(bus.call(*target().app, kAccessible, "GetChildren"))) {
        auto states = atspiReply::states(bus.call(child, kAccessible, "GetState"));
        if (atspiState::has(states, atspiState::showing)) window = child;
        if (atspiState::has(states, atspiState::active)) break;
    }
    if (!window) {
        state.SkipWithError("no front window");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        PlainWalker walker{bus};
        walker.walk(*window, 0);
        count = walker.count;
    }
    state.counters["elements"] = count;
}

BENCHMARK(BM_AtspiFrontWindow_DisplayReads)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AtspiWindow_PlainCalls)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AtspiWindow_Live)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AtspiWindow_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AtspiWindow_SnapshotLevelByLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace swisky
