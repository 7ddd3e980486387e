// Opening The Input to its first Targets on the screen, end to end, as a user sees it: the shortcut
// pressed through XTest, The Input shown, the query typed as hands type it, until a Target's pixels
// show at the place of one match (found by a first opening). Swisky runs as a process of its own on
// fresh settings; SWISKY_BENCH_SWISKY names another build of it to compare (default: the swisky
// beside bench/), so that builds can be alternated in one desktop session:
//   WidgetFactory: the GTK 3 widget factory, "toggle";
//   FirefoxPage:   Firefox on a local page of 300 links and buttons, "link 12".
// Each repetition is one opening; the time counts from the shortcut's press, so it holds the
// shortcut's 100 ms and the typing (15 ms between letters), the same for every build.
// Needs a desktop: run inside tests/desktop/session, alone, e.g.
//   tests/desktop/session build/bench/swisky_bench --benchmark_filter=OpeningToTargets
// An application that is not installed, or no desktop, skips.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ApplicationProcess.h"
#include "Browsers.h"
#include "Hands.h"
#include "SwiskyConfig.h"
#include "TargetPixels.h"
#include "platform/linux/SessionBusNotifications.h"

namespace swisky {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using desktop::kTargetPixels;

constexpr auto kStartTime = 60s;
constexpr auto kOpeningTime = 10s;
constexpr int kFirstOpenings = 3;

// Counts The Input's appearances and disappearances from the notifications Swisky posts on the bus.
struct InputSignals {
    std::atomic<int> appeared{0};
    std::atomic<int> disappeared{0};
    DistributedNotificationRelay relay;

    void listen() {
        relay.observers[1] = {"SwiskyInputDidAppear", [this] { ++appeared; }};
        relay.observers[2] = {"SwiskyInputDidDisappear", [this] { ++disappeared; }};
        relay.connectToBus();
    }
};

std::string activeWindowTitle() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow", "getwindowname"});
    if (!xdotool.waitForFinished(3000)) return {};
    return xdotool.readAllStandardOutput().toStdString();
}

template <typename Condition>
bool waitUntil(Clock::duration limit, Condition condition) {
    const auto until = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > until) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The default shortcut, held 100 ms.
void pressShortcut(desktop::Hands& hands) {
    hands.down("Control_L").down("Shift_L").down("space").wait(100ms).up("space").up("Shift_L").up("Control_L");
}

void typeText(desktop::Hands& hands, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) hands.wait(15ms);
        const std::string key = text[i] == ' ' ? "space" : std::string(1, text[i]);
        hands.down(key).up(key);
    }
}

// An application in front, Swisky started over it, and where a Target of the query shows.
class Scene {
public:
    enum class Application { widgetFactory, firefoxPage };

    Scene(Application application, std::string query) : application_(application), query_(std::move(query)) {}
    ~Scene() {
        swisky_.stop();
        desktop::releaseModifierKeys();
    }

    // Empty when ready; else why not.
    std::string prepare() {
        if (std::string error = startApplication(); !error.empty()) return error;
        if (std::string error = startSwisky(); !error.empty()) return error;
        // A first opening finds where a Target shows; it also warms Swisky up. A browser just
        // started may not have its page on the bus yet: a few tries.
        std::string error;
        for (int attempt = 0; attempt < kFirstOpenings; ++attempt) {
            if (std::optional<QPoint> first = findTarget(error)) {
                probe_ = QRect(*first - QPoint(16, 8), QSize(64, 32)) & screen_.rect();
                return close();
            }
            if (std::string closed = close(); !closed.empty()) return closed;
        }
        return "first opening: " + error;
    }

    // One opening to the Targets drawn in the probe; its time, or an error.
    std::string measure(double& seconds) {
        auto start = Clock::now();
        std::string error = open([&] { return screen_.targetPixels(probe_) >= kTargetPixels; }, &start);
        if (!error.empty()) return error;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return close();
    }

private:
    std::optional<QPoint> findTarget(std::string& error) {
        std::optional<QPoint> first;
        auto next = Clock::now();
        error = open([&] {
            if (Clock::now() < next) return false;  // the whole screen, a few times a second
            next = Clock::now() + 100ms;
            QPoint at;
            if (screen_.targetPixels(screen_.rect(), &at) >= kTargetPixels) first = at;
            return first.has_value();
        });
        return first;
    }

    std::string startApplication() {
        if (application_ == Application::widgetFactory) {
            if (QStandardPaths::findExecutable("gtk3-widget-factory").isEmpty()) return "gtk3-widget-factory is not installed";
            if (!factory_.start("gtk3-widget-factory", {}, {{"GSK_RENDERER", "cairo"}})) return "the widget factory did not start";
            return waitForTitle("widget-factory");
        }
        browser_ = std::make_unique<desktop::Browser>(desktop::BrowserKind::firefox, 300);
        if (!browser_->isInstalled()) return "Firefox is not installed";
        if (!browser_->start()) return "Firefox did not start";
        return waitForTitle(browser_->pageTitle());
    }

    std::string waitForTitle(const std::string& title) {
        const auto until = Clock::now() + kStartTime;
        while (activeWindowTitle().find(title) == std::string::npos) {
            if (Clock::now() > until) return "\"" + title + "\" did not come to the front";
            std::this_thread::sleep_for(200ms);
        }
        // A browser's page takes a moment more to be on the accessibility bus.
        std::this_thread::sleep_for(application_ == Application::firefoxPage ? 5s : 1s);
        return {};
    }

    std::string startSwisky() {
        QString program = qEnvironmentVariable("SWISKY_BENCH_SWISKY");
        if (program.isEmpty()) program = QCoreApplication::applicationDirPath() + "/../swisky";
        // Fresh settings, as after a first start (the default shortcut, no settings window), but for
        // the Targets' colour, which no application here shows.
        if (!desktop::writeSettingsAfterAFirstStart(config_.path(), desktop::kFuchsiaTargetsSetting))
            return "the settings could not be written";
        if (!swisky_.start(program, {}, {{"XDG_CONFIG_HOME", config_.path()}})) return "Swisky did not start";
        auto* bus = QDBusConnection::sessionBus().interface();
        if (!waitUntil(kStartTime, [&] { return bus->isServiceRegistered("app.swisky.Swisky").value(); }))
            return "Swisky did not come up on the session bus";
        signals_.listen();
        std::this_thread::sleep_for(1s);
        return {};
    }

    // The shortcut, then the query once The Input shows, played on a thread while `drawn` is polled
    // here; `start` is set as the shortcut goes down.
    template <typename Drawn>
    std::string open(Drawn drawn, Clock::time_point* start = nullptr) {
        const int opening = signals_.appeared + 1;
        std::atomic<bool> shown{false};
        std::thread keys([&] {
            desktop::Hands hands;
            pressShortcut(hands);
            if (start) *start = Clock::now();
            hands.perform();
            const auto until = Clock::now() + kOpeningTime;
            while (signals_.appeared < opening && Clock::now() < until) std::this_thread::sleep_for(1ms);
            if (signals_.appeared < opening) return;
            shown = true;
            std::this_thread::sleep_for(50ms);  // a person sees it, then types
            typeText(hands, query_);
            hands.perform();
        });
        const bool found = waitUntil(kOpeningTime, drawn);
        keys.join();
        if (!shown) return "The Input did not appear";
        if (!found) return "no Target was drawn";
        return {};
    }

    std::string close() {
        const int closing = signals_.disappeared + 1;
        desktop::Hands hands;
        hands.down("Escape").up("Escape").perform();
        if (!waitUntil(5s, [&] { return signals_.disappeared >= closing; })) return "The Input did not close";
        if (!probe_.isEmpty() && !waitUntil(5s, [&] { return screen_.targetPixels(probe_) == 0; }))
            return "the Targets stayed on the screen";
        // The haze fades out meanwhile.
        std::this_thread::sleep_for(400ms);
        return {};
    }

    Application application_;
    std::string query_;
    desktop::ScreenPixels screen_;
    InputSignals signals_;
    QTemporaryDir config_;
    desktop::ApplicationProcess factory_;
    std::unique_ptr<desktop::Browser> browser_;
    desktop::ApplicationProcess swisky_;
    QRect probe_;
};

// Empty when the desktop is usable; else why not.
std::string prepareDesktop() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return "no X11 display: run inside tests/desktop/session";
    static int argc = 1;
    static char name[] = "swisky_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        static QApplication app(argc, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return "another benchmark made a non-GUI application first: run the opening benchmarks alone";
    }
    return {};
}

// One scene at a time, kept between the repetitions of its benchmark.
Scene* sceneFor(Scene::Application application, const std::string& query, std::string& error) {
    // The application object first, so that it outlives the scene.
    static const std::string desktopError = prepareDesktop();
    static std::unique_ptr<Scene> scene;
    static std::optional<Scene::Application> shown;
    static std::string sceneError;  // a scene that could not be made is not tried again
    if (error = desktopError; !error.empty()) return nullptr;
    if (shown == application) {
        error = sceneError;
        return scene.get();
    }
    scene.reset();
    scene = std::make_unique<Scene>(application, query);
    shown = application;
    if (sceneError = error = scene->prepare(); !error.empty()) scene.reset();
    return scene.get();
}

void openingToTargets(benchmark::State& state, Scene::Application application, const std::string& query) {
    std::string error;
    Scene* scene = sceneFor(application, query, error);
    for (auto _ : state) {
        double seconds = 0;
        if (scene) error = scene->measure(seconds);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_OpeningToTargets_WidgetFactory(benchmark::State& state) {
    openingToTargets(state, Scene::Application::widgetFactory, "toggle");
}
void BM_OpeningToTargets_FirefoxPage(benchmark::State& state) {
    openingToTargets(state, Scene::Application::firefoxPage, "link 12");
}

BENCHMARK(BM_OpeningToTargets_WidgetFactory)
    ->Name("OpeningToTargets/WidgetFactory")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpeningToTargets_FirefoxPage)
    ->Name("OpeningToTargets/FirefoxPage")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(12)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace swisky
