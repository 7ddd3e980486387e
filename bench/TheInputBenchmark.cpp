// The main-thread work of The Input on the in-memory desktop (offscreen Qt):
//   Opening:   one toggle that opens it: the canvas prepared, The Input placed above the front
//              window and made key, the gathering task started (the gathering itself runs on the pool).
//   Keystroke: one change of the text with 10,000 gathered elements of which 1,000 match: the live
//              search, the old Targets removed (and deleted) and the new ones shown and painted, the
//              width measured.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>

#include "TheInputWiring.h"
#include "input/ToggleTheInput.h"
#include "foundation/ManualRunLoop.h"
#include "platform/Platform.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/QtPanelBackend.h"
#include "platform/sim/SimDesktop.h"

namespace swisky {
namespace {

void ensureWidgets() {
    static int argc = 1;
    static char name[] = "swisky_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit it would outlive Qt's own statics (the input devices) and crash.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A sim desktop with a focused application and its window, and the core's engines and The Input.
struct Desk : TheInputWiring {
    std::shared_ptr<SimDesktop> sim = SimDesktop::install();
    std::shared_ptr<ManualRunLoop> loop = std::make_shared<ManualRunLoop>();

    Desk() {
        ensureWidgets();
        // Real Qt windows (offscreen) instead of the sim's panels, so that the canvas is painted.
        auto backends = Platform::current().backends();
        backends.panels = std::make_shared<QtPanelBackend>();
        Platform::install(backends);
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        RunLoop::install(loop);
        sim->addScreen(CGRectMake(0, 0, 1440, 900));
        auto window = sim->addProcess(100, "com.example.App", "App").addWindow();
        window.setFrame(CGRectMake(100, 100, 1000, 700));
        for (int i = 0; i < 50; ++i)
            window.addChild({{"AXRole", "AXButton"}, {"AXTitle", "Button " + std::to_string(i)}})
                .setFrame(CGRectMake(110 + (i % 10) * 90, 120 + (i / 10) * 30, 80, 20));
        sim->setFocusedApplication(100);
        sim->setFrontmost(100);
        wire();
    }
    ~Desk() {
        unwire([&] { loop->drain(); });
        RunLoop::install(nullptr);
    }
};

void Opening(benchmark::State& state) {
    Desk desk;
    for (auto _ : state) {
        toggleTheInput(*desk.engine, *desk.theInput);
        state.PauseTiming();
        if (!desk.theInput->panel().isKeyWindow()) state.SkipWithError("The Input did not become key");
        toggleTheInput(*desk.engine, *desk.theInput);
        preloadingTask()->wait();
        desk.loop->drain();
        state.ResumeTiming();
    }
}

// 10,000 elements; every tenth is titled "target ..." and is matched.
AccessibilityElementSet gathered() {
    AccessibilityElementSet elements;
    for (int i = 0; i < 10000; ++i) {
        std::string title = (i % 10 == 0 ? "target " : "control ") + std::to_string(i);
        CGPoint position{static_cast<double>(i % 100) * 14, static_cast<double>(i / 100) * 8};
        elements.append(AccessibilityElement(AccessibilityElementRole::button, "button", std::nullopt, std::nullopt,
                                             title, std::nullopt, position, CGSize{12, 6}, std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt, std::nullopt));
    }
    return elements;
}

void Keystroke(benchmark::State& state) {
    Desk desk;
    toggleTheInput(*desk.engine, *desk.theInput);
    preloadingTask()->wait();
    desk.loop->drain();
    desk.engine->setAllElements(gathered());
    QCoreApplication::processEvents();  // the canvas's window exposed, so that it paints
    // Two texts that search the same word, so every keystroke replaces 1,000 Targets with 1,000.
    const std::string texts[] = {"target", "target "};
    int n = 0;
    for (auto _ : state) {
        desk.theInput->value = texts[n++ % 2];
        // What the event loop does before the next keystroke, on the main thread too: the canvas
        // repainted, the removed Targets deleted. Outside an event loop deferred deletions run
        // only when asked for by name.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["targets"] = static_cast<double>(desk.engine->targets().size());
    toggleTheInput(*desk.engine, *desk.theInput);
    QCoreApplication::sendPostedEvents();
}

BENCHMARK(Opening)->Unit(benchmark::kMillisecond);
BENCHMARK(Keystroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace swisky
