#include "DesktopTestSupport.h"
#include "ApplicationProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

#include "engine/SearchEngine.h"
#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "foundation/QtRunLoop.h"
#include "platform/Workspace.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/x11/X11PanelStacking.h"

namespace swisky::desktop {

namespace {
constexpr auto kStartTime = 20s;
constexpr auto kPollTime = 25ms;
constexpr const char* kPython = "/usr/bin/python3";
}  // namespace

void runEventsFor(std::chrono::milliseconds duration) {
    waitUntil([] { return false; }, duration);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (std::chrono::milliseconds(timer.elapsed()) > limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kPollTime.count()));
        QThread::msleep(static_cast<unsigned long>(kPollTime.count()));
    }
    return true;
}

struct MainLoopWatch::Private {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

MainLoopWatch::MainLoopWatch() : d_(std::make_unique<Private>()) {
    d_->clock.start();
    d_->timer.setInterval(2);
    QObject::connect(&d_->timer, &QTimer::timeout, [d = d_.get()] {
        auto now = d->clock.nsecsElapsed();
        d->longest = std::max(d->longest, now - d->last);
        d->last = now;
    });
    d_->timer.start();
}

MainLoopWatch::~MainLoopWatch() = default;

std::chrono::milliseconds MainLoopWatch::longestGap() const {
    // A hold still going on counts too.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds(std::max(d_->longest, d_->clock.nsecsElapsed() - d_->last)));
}

void MainLoopWatch::restart() {
    d_->last = d_->clock.nsecsElapsed();
    d_->longest = 0;
}

std::optional<AccessibilityElementSet> gatherOffMainThread(const std::function<AccessibilityElementSet()>& gather,
                                                           std::chrono::milliseconds limit) {
    auto future = std::async(std::launch::async, gather);
    if (!waitUntil([&] { return future.wait_for(0s) == std::future_status::ready; }, limit))
        return std::nullopt;
    return future.get();
}

std::optional<AccessibilityElementSet> gatherAllElementsOf(pid_t pid, std::chrono::milliseconds limit) {
    return gatherOffMainThread([pid] { return SearchEngine{}.gatherAllElements(pid); }, limit);
}

CGPoint centreOf(const AccessibilityElement& element) {
    return {element.position().x + element.size().width / 2, element.position().y + element.size().height / 2};
}

const AccessibilityElement* findTitled(const AccessibilityElementSet& elements, AccessibilityElementRole role,
                                       const std::string& title) {
    for (const auto& element : elements)
        if (element.role() == role && (element.title() == title || element.value() == title)) return &element;
    return nullptr;
}

std::string textOf(const AccessibilityElement& element) {
    return element.title().value_or(element.value().value_or(""));
}

std::vector<const AccessibilityElement*> startingWith(const AccessibilityElementSet& elements,
                                                      AccessibilityElementRole role, const std::string& prefix) {
    std::vector<const AccessibilityElement*> found;
    for (const auto& element : elements)
        if (element.role() == role && textOf(element).starts_with(prefix))
            found.push_back(&element);
    return found;
}

bool isFrontmostOnTheBus(pid_t pid) {
    auto frontmost = NSWorkspace::frontmostApplication();
    if (!frontmost || frontmost->processIdentifier != pid) return false;
    Value window;
    return AXUIElementCopyAttributeValue(AXUIElementCreateApplication(pid), "AXFocusedWindow", window) ==
           kAXErrorSuccess;
}

std::string activeWindowTitle() {
    auto title = runTool("xdotool", {"getactivewindow", "getwindowname"});
    return title ? title->substr(0, title->find('\n')) : std::string();
}

namespace {
// xdotool's "getwindowgeometry --shell" answer: X=, Y=, WIDTH=, HEIGHT= lines.
std::optional<CGRect> frameOfShellGeometry(const std::optional<std::string>& shell) {
    if (!shell) return std::nullopt;
    std::map<std::string, double> geometry;
    std::istringstream lines(*shell);
    for (std::string line; std::getline(lines, line);)
        if (auto equals = line.find('='); equals != std::string::npos)
            geometry[line.substr(0, equals)] = std::atof(line.c_str() + equals + 1);
    for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"})
        if (!geometry.count(key)) return std::nullopt;
    return CGRectMake(geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]);
}
}  // namespace

std::optional<CGRect> xWindowFrame(const std::string& windowId) {
    return frameOfShellGeometry(runTool("xdotool", {"getwindowgeometry", "--shell", windowId}));
}

std::optional<CGRect> activeXWindowFrame() {
    return frameOfShellGeometry(runTool("xdotool", {"getactivewindow", "getwindowgeometry", "--shell"}));
}

bool activateWindowOf(pid_t pid, const std::string& titlePattern) {
    auto window = runTool("xdotool", {"search", "--all", "--pid", std::to_string(pid), "--name", titlePattern});
    if (!window) return false;
    return runTool("xdotool", {"windowactivate", window->substr(0, window->find('\n'))}).has_value();
}

::testing::AssertionResult isStackedDirectlyBelow(unsigned long ours, unsigned long other) {
    auto order = X11PanelStacking::stackingOrder();
    auto oursAt = std::find(order.begin(), order.end(), X11PanelStacking::topLevelOf(ours));
    auto otherAt = std::find(order.begin(), order.end(), X11PanelStacking::topLevelOf(other));
    if (oursAt == order.end()) return ::testing::AssertionFailure() << "our window is not in the stacking order";
    if (otherAt == order.end()) return ::testing::AssertionFailure() << "the other window is not in the stacking order";
    if (std::next(oursAt) != otherAt) return ::testing::AssertionFailure() << "another window lies between them";
    return ::testing::AssertionSuccess();
}

std::optional<std::string> runTool(const std::string& program, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds limit) {
    QStringList args;
    for (const auto& argument : arguments) args << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), args);
    if (!process.waitForFinished(static_cast<int>(limit.count()))) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput().toStdString();
}

std::string describe(const AccessibilityElementSet& elements, std::size_t limit) {
    std::string text;
    for (const auto& element : elements)
        text += element.textsWithRole() + " @ " + std::to_string(element.position().x) + "," +
                std::to_string(element.position().y) + " " + std::to_string(element.size().width) + "x" +
                std::to_string(element.size().height) + "\n";
    return text.size() > limit ? text.substr(0, limit) + "..." : text;
}

std::string saveScreenshot(const std::string& name) {
    QDir().mkpath(SWISKY_ARTIFACTS_DIR);
    const bool composited = qEnvironmentVariable("SWISKY_COMPOSITOR") == "1";
    std::string path = std::string(SWISKY_ARTIFACTS_DIR) + "/" + name + (composited ? "-composited" : "") + ".png";
    runTool("import", {"-window", "root", path}, 15s);
    return path;
}

QImage screenshot(const std::string& name) { return QImage(QString::fromStdString(saveScreenshot(name))); }

double brightness(const QImage& image, int x, int y) {
    double sum = 0;
    for (int dy = 0; dy < 20; ++dy)
        for (int dx = 0; dx < 20; ++dx) {
            QRgb pixel = image.pixel(x + dx, y + dy);
            sum += qRed(pixel) + qGreen(pixel) + qBlue(pixel);
        }
    return sum / 400;
}

struct SampleApp::Process {
    QTemporaryDir directory;
    QProcess process;
};

namespace {
std::unique_ptr<SampleApp>& sharedSlot() {
    static std::unique_ptr<SampleApp> app;
    return app;
}
}  // namespace

SampleApp& SampleApp::shared() {
    auto& app = sharedSlot();
    if (!app) {
        app.reset(new SampleApp());
        if (!app->start()) ADD_FAILURE() << "the sample application did not come up";
    }
    return *app;
}

void SampleApp::stopShared() { sharedSlot().reset(); }

bool SampleApp::start() {
    process_ = std::make_unique<Process>();
    auto dir = process_->directory.path().toStdString();
    logPath_ = dir + "/activations.log";
    geometryPath_ = dir + "/geometry.txt";
    process_->process.setProcessChannelMode(QProcess::ForwardedChannels);
    process_->process.start(kPython, {QString(SWISKY_DESKTOP_DIR) + "/sample_app.py", "--geometry",
                                      QString::fromStdString(geometryPath_), QString::fromStdString(logPath_)});
    if (!process_->process.waitForStarted(5000)) return false;
    pid_ = static_cast<pid_t>(process_->process.processId());
    return waitUntil([this] { return frameOf("Save").has_value() && isActive(); }, kStartTime);
}

SampleApp::~SampleApp() {
    if (process_) stopProcess(process_->process);
}

bool SampleApp::isActive() const {
    auto pid = runTool("xdotool", {"getactivewindow", "getwindowpid"});
    return pid && std::atoi(pid->c_str()) == pid_;
}

bool SampleApp::activate() {
    if (isActive()) return true;
    return activateWindowOf(pid_, "^Swisky Sample$") && waitUntil([this] { return isActive(); }, kAnswerTime);
}

std::vector<std::string> SampleApp::activations() const { return linesOf(logPath_); }

bool SampleApp::waitForActivation(const std::string& line, std::chrono::milliseconds limit) const {
    return waitForNewActivation(line, 0, limit);
}

bool SampleApp::waitForNewActivation(const std::string& line, std::size_t since,
                                     std::chrono::milliseconds limit) const {
    return waitForNewLine(logPath_, line, since, limit);
}

std::optional<CGRect> SampleApp::frameOf(const std::string& label) const {
    return frameInGeometryFile(geometryPath_, label);
}

std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

bool waitForNewLine(const std::string& path, const std::string& line, std::size_t since,
                    std::chrono::milliseconds limit) {
    return waitUntil(
        [&] {
            auto lines = linesOf(path);
            return lines.size() > since &&
                   std::find(lines.begin() + static_cast<long>(since), lines.end(), line) != lines.end();
        },
        limit);
}

std::optional<CGRect> frameInGeometryFile(const std::string& path, const std::string& label) {
    std::ifstream geometry(path);
    for (std::string line; std::getline(geometry, line);) {
        auto tab = line.find('\t');
        if (tab == std::string::npos || line.substr(0, tab) != label) continue;
        std::istringstream numbers(line.substr(tab + 1));
        double x = 0, y = 0, width = 0, height = 0;
        if (numbers >> x >> y >> width >> height) return CGRectMake(x, y, width, height);
    }
    return std::nullopt;
}

void clickAt(CGPoint point) {
    CGEventPost(CGEventTapLocation::hid, CGEventCreateMouseEvent(nullptr, CGEventType::mouseMoved, point, CGMouseButton::left));
    for (auto type : {CGEventType::leftMouseDown, CGEventType::leftMouseUp}) {
        auto event = CGEventCreateMouseEvent(nullptr, type, point, CGMouseButton::left);
        CGEventSetIntegerValueField(event, CGEventField::mouseEventClickState, 1);
        CGEventPost(CGEventTapLocation::hid, event);
    }
}

void pressKey(std::uint16_t keyCode, std::uint64_t flags) {
    for (bool down : {true, false}) {
        auto event = CGEventCreateKeyboardEvent(nullptr, keyCode, down);
        CGEventSetFlags(event, flags);
        CGEventPost(CGEventTapLocation::hid, event);
    }
}

namespace {

// Keeps a picture of the screen for every failed test.
class ScreenshotOnFailure : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Failed())
            saveScreenshot(std::string("failed-") + info.test_suite_name() + "-" + info.name());
    }
};

}  // namespace

}  // namespace swisky::desktop

// Desktop tests talk to the real X server, so Qt runs on xcb there.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("swisky_desktop_tests needs an X11 display: run it through tests/desktop/session\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    swisky::RunLoop::install(std::make_shared<swisky::QtRunLoop>());
    swisky::installLinuxPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new swisky::desktop::ScreenshotOnFailure);
    int result = RUN_ALL_TESTS();
    swisky::desktop::SampleApp::stopShared();
    return result;
}
