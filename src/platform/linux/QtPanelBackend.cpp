#include "platform/linux/QtPanelBackend.h"

#include <algorithm>
#include <cmath>

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/Panel.h"
#include "platform/Workspace.h"
#include "platform/linux/x11/X11KeyStatusWatcher.h"
#include "platform/linux/x11/X11PanelStacking.h"
#include "platform/linux/x11/XcbKeyboardGrab.h"

namespace swisky {

namespace {

double firstScreenHeight() {
    auto screens = NSScreen::screens();
    if (!screens.empty()) return screens.front().frame.height();
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

bool onX11() { return QGuiApplication::platformName() == "xcb"; }

// Tries at taking the keyboard while another client holds it (an open menu, say), 20 ms apart.
constexpr int kGrabAttempts = 25;
constexpr int kGrabRetryMilliseconds = 20;

// A shaped window's drawing is read this many rows at a time (400 KB at 1600 pixels wide), in a
// buffer kept across paints.
constexpr int kShapeBandRows = 64;
// The side of the ordered dither's pattern.
constexpr int kDitherCell = 16;

// Rows of a uniform colour kept so that `coverage` of them show: a shape's stand-in for alpha.
QRegion scanlineRegion(QSize size, double coverage) {
    QRegion region;
    if (coverage <= 0) return region;
    for (int y = 0; y < size.height(); ++y)
        if (std::floor((y + 1) * coverage) > std::floor(y * coverage)) region += QRect(0, y, size.width(), 1);
    return region;
}

// The pixels an image covers, partial coverage dithered.
QRegion ditheredRegion(const QImage& image) {
    QImage mask = image.createAlphaMask(Qt::OrderedAlphaDither);
    return QRegion(QBitmap::fromImage(mask));
}

// The top-level window: paints the panel's background and keeps its content filling it.
class PanelWindow final : public QWidget {
public:
    explicit PanelWindow(std::function<void()> contentChanged) : contentChanged_(std::move(contentChanged)) {}
    QColor background = Qt::transparent;
    std::function<void()> resigned;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), background);
    }
    bool event(QEvent* event) override {
        bool handled = QWidget::event(event);
        // Child repaints arrive here as one update request for the whole window.
        if (event->type() == QEvent::UpdateRequest) contentChanged_();
        if (event->type() == QEvent::WindowDeactivate && resigned) resigned();
        return handled;
    }
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(rect());
    }

private:
    std::function<void()> contentChanged_;
};

class QtPanel final : public Panel {
public:
    QtPanel() : window_(new PanelWindow([this] { scheduleShapeUpdate(); })) {
        window_->setAttribute(Qt::WA_TranslucentBackground);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        // While our keyboard grab holds, the key-status watcher alone says when we stop being key: Qt's
        // active window lags behind the X focus (another of our windows losing it is reported as "no
        // active window" a moment later) and would close us just after opening.
        window_->resigned = [this] {
            if (!XcbKeyboardGrab::isActive()) resignKey();
        };
        applyWindowFlags();
    }
    ~QtPanel() override {
        releaseKeyboard();
        delete window_;
    }

    CGWindowID windowNumber() const override { return static_cast<CGWindowID>(window_->winId()); }
    bool showsTranslucency() const override { return composited(); }

protected:
    void applyFrame(bool display) override {
        CGRect f = frame();
        window_->setGeometry(int(std::lround(f.minX())), int(std::lround(firstScreenHeight() - f.maxY())),
                             int(std::lround(f.width())), int(std::lround(f.height())));
        // A hidden window gets no resize event, and the content must fit before it is shown.
        if (QWidget* content = contentWidget()) content->setGeometry(window_->rect());
        if (display) window_->update();
        updateShape();
    }
    void applyLevel() override { applyWindowFlags(); }
    void applyAlpha() override {
        window_->setWindowOpacity(composited() ? alphaValue() : 1.0);
        updateShape();
    }
    void applyIgnoresMouseEvents() override { applyWindowFlags(); }
    void applyCanBecomeKey() override { applyWindowFlags(); }
    void applyBackgroundColor() override {
        window_->background = backgroundColor();
        window_->update();
    }
    void applyContentWidget(QWidget*) override {
        if (QWidget* content = contentWidget()) {
            content->setParent(window_);
            content->setGeometry(window_->rect());
            content->show();
        }
        updateShape();
    }
    void applyOrderFront() override {
        updateShape();
        // Raising a window never shown would map it at the toolkit's default size, and there it stays.
        if (window_->isHidden()) return;
        window_->raise();
        if (onX11()) X11PanelStacking::raise(window_->winId());
    }
    void applyOrderOut() override { window_->hide(); }
    void applyOrderBelow(CGWindowID windowNumber) override {
        updateShape();
        if (!onX11() || !X11PanelStacking::restackBelow(window_->winId(), windowNumber)) window_->lower();
    }
    // On X11 the keyboard is grabbed instead of the focus taken, so the application under us stays
    // active. Keeps trying for a while when another client holds the keyboard; resigns if it never comes.
    bool applyMakeKey() override {
        if (!onX11()) {
            window_->activateWindow();
            return true;
        }
        grabAttempts_ = 0;
        tryToGrab();
        return true;
    }
    void applyResignKey() override { releaseKeyboard(); }

private:
    bool composited() const { return !onX11() || X11PanelStacking::compositorRunning(); }

    void tryToGrab() {
        if (!isKeyWindow() && grabAttempts_ > 0) return;  // resigned meanwhile
        if (XcbKeyboardGrab::begin(window_)) {
            if (QWidget* content = contentWidget()) content->setFocus(Qt::ActiveWindowFocusReason);
            watchKeyStatus();
            return;
        }
        if (++grabAttempts_ >= kGrabAttempts) {
            resignKey();
            return;
        }
        QTimer::singleShot(kGrabRetryMilliseconds, window_, [this] { tryToGrab(); });
    }

    void releaseKeyboard() {
        grabAttempts_ = kGrabAttempts;
        if (watcher_) watcher_->stop();
        if (XcbKeyboardGrab::isActive()) XcbKeyboardGrab::end();
    }

    void watchKeyStatus() {
        if (!watcher_) {
            watcher_ = X11KeyStatusWatcher::open();
            if (!watcher_) return;
            watcherNotifier_ = std::make_unique<QSocketNotifier>(watcher_->fileDescriptor(), QSocketNotifier::Read);
            QObject::connect(watcherNotifier_.get(), &QSocketNotifier::activated, window_, [this] { keyStatusEvents(); });
        }
        watcher_->start(XcbKeyboardGrab::focusWindow());
    }

    // A click anywhere but on us, a new active window, or the grab window losing the focus: we are no
    // longer key.
    void keyStatusEvents() {
        auto events = watcher_->take();
        if (!isKeyWindow()) return;
        const QRect ours = window_->geometry();
        bool clickedElsewhere = false;
        for (const auto& click : events.clicks)
            clickedElsewhere = clickedElsewhere || !ours.contains(QPoint(int(click.x), int(click.y)));
        if (clickedElsewhere || events.activeWindowChanged || events.focusLost) resignKey();
    }

    // Level above 0 floats on top; a click-through panel must also bypass the window manager. So must
    // a panel that takes the keyboard, and it refuses the X focus: Qt would otherwise set the focus on
    // it now and then (after one of our popup menus, for one), and the application under it would
    // stop being active.
    void applyWindowFlags() {
        Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
        if (canBecomeKeyWindow()) flags |= Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
        if (level() > kNormalLevel) flags |= Qt::WindowStaysOnTopHint;
        if (ignoresMouseEvents()) flags |= Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint |
                                           Qt::WindowDoesNotAcceptFocus;
        if (window_->windowFlags() == flags) return;
        window_->setWindowFlags(flags);
        updateShape();
    }

    void scheduleShapeUpdate() {
        if (composited() || shapePending_) return;
        shapePending_ = true;
        QTimer::singleShot(0, window_, [this] {
            shapePending_ = false;
            updateShape();
        });
    }

    // Shows the window as the panel wants it: hidden when ordered out or when it would draw nothing
    // (faded out, say: a compositor would go on blending a transparent window over the whole screen).
    void updateShape() {
        if (!isVisible() || alphaValue() <= 0) {
            window_->hide();
            return;
        }
        QRegion shape;
        bool shaped = !composited();
        if (shaped) {
            shape = drawnRegion();
            if (shape.isEmpty()) {
                window_->hide();
                return;
            }
            setWindowShape(shape);
        } else {
            setWindowShape({});
        }
        if (window_->isHidden()) {
            // Mapped again, the window lands on top of every other: above The Input, for one.
            window_->show();
            keepKeyPanelInFront();
        }
    }

    // The shape goes to the X window alone, not to the widget: Qt would clip every paint to it, and
    // a shape of a few thousand rectangles (a primary Target's rows, the haze's scanlines) made each
    // paint take rows x rectangles of clip spans, up to 49 MB. X clips the window to it anyway.
    void setWindowShape(const QRegion& shape) {
        window_->winId();  // the window handle, made once
        QWindow* handle = window_->windowHandle();
        if (handle && shape != handle->mask()) handle->setMask(shape);
    }

    QRegion drawnRegion() {
        QSize size = window_->size();
        if (size.isEmpty()) return {};
        // Any child may be drawn: child widgets, or the canvas's Target views, which are not widgets.
        bool uniform = !contentWidget() || contentWidget()->children().isEmpty();
        if (uniform) return scanlineRegion(size, backgroundColor().alphaF() * alphaValue());
        // Only where the content draws over a transparent background (a few Targets), in bands of
        // rows through a buffer kept across paints: no image of the whole screen at each paint.
        QRect area = window_->rect();
        if (backgroundColor().alpha() == 0) area &= contentDrawnArea().value_or(area);
        if (area.isEmpty()) return {};
        // Whole dither cells, so that partial coverage dithers as over the whole window.
        area.setLeft(area.left() / kDitherCell * kDitherCell);
        if (band_.width() != size.width())
            band_ = QImage(size.width(), kShapeBandRows, QImage::Format_ARGB32_Premultiplied);
        QRegion region;
        for (int top = area.top() / kShapeBandRows * kShapeBandRows; top <= area.bottom(); top += kShapeBandRows) {
            const QRect band = QRect(area.left(), top, area.width(), kShapeBandRows) & window_->rect();
            QImage drawn(band_.bits(), band.width(), band.height(), band_.bytesPerLine(), band_.format());
            drawn.fill(backgroundColor());
            // The content, not the window: rendering the window would clip to its current shape.
            contentWidget()->render(&drawn, QPoint(), QRegion(band), QWidget::DrawChildren);
            region += fadedRegion(drawn).translated(band.topLeft());
        }
        return region;
    }

    // The pixels the drawing covers at the panel's alpha.
    QRegion fadedRegion(const QImage& drawn) const {
        if (alphaValue() >= 1) return ditheredRegion(drawn);
        QImage faded(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(alphaValue());
        painter.drawImage(0, 0, drawn);
        painter.end();
        return ditheredRegion(faded);
    }

    PanelWindow* window_;
    QImage band_;
    bool shapePending_ = false;
    int grabAttempts_ = 0;
    std::unique_ptr<X11KeyStatusWatcher> watcher_;
    std::unique_ptr<QSocketNotifier> watcherNotifier_;
};

}  // namespace

std::unique_ptr<Panel> QtPanelBackend::createPanel() { return std::make_unique<QtPanel>(); }

}  // namespace swisky
