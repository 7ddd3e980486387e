#include "input/InputTextField.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "storedsettings/Settings.h"
#include "input/LiveSearch.h"
#include "input/TheInput.h"
#include "input/TheInputView.h"
#include "platform/Panel.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

constexpr double kLargeTextSize = 28;
constexpr int kSpinnerSize = 16;

// The line edit; Escape cancels The Input (every other key the local monitor did not take is typing).
class Field final : public QLineEdit {
public:
    Field(TheInput& theInput, QWidget* parent) : QLineEdit(parent), theInput_(theInput) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            theInput_.cancelOperation();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    TheInput& theInput_;
};

// A small indeterminate spinner: twelve spokes, the bright one going round.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        timer_->setInterval(80);
        QObject::connect(timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % kSpokes;
            update();
        });
    }
    QColor color = Qt::black;

protected:
    void showEvent(QShowEvent*) override { timer_->start(); }
    void hideEvent(QHideEvent*) override { timer_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const double radius = std::min(width(), height()) / 2.0;
        for (int i = 0; i < kSpokes; ++i) {
            QColor spoke = color;
            // The spoke at `step_` is brightest; those behind it fade.
            const int behind = (step_ - i + kSpokes) % kSpokes;
            spoke.setAlphaF(0.15 + 0.85 * (1.0 - double(behind) / kSpokes));
            painter.setPen(QPen(spoke, std::max(1.5, radius / 4), Qt::SolidLine, Qt::RoundCap));
            painter.save();
            painter.rotate(360.0 * i / kSpokes);
            painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
            painter.restore();
        }
    }

private:
    static constexpr int kSpokes = 12;
    QTimer* timer_;
    int step_ = 0;
};

// The screen that holds most of the frame, else the first; absent when there is no screen.
std::optional<CGRect> screenOf(const CGRect& frame) {
    auto screens = NSScreen::screens();
    if (screens.empty()) return std::nullopt;
    auto shown = [&](const NSScreen& screen) {
        CGRect common = CGRectIntersection(screen.frame, frame);
        return CGRectIsEmpty(common) ? 0.0 : common.width() * common.height();
    };
    auto most = std::max_element(screens.begin(), screens.end(),
                                 [&](const NSScreen& a, const NSScreen& b) { return shown(a) < shown(b); });
    return shown(*most) > 0 ? most->frame : screens.front().frame;
}

// No wider than the screen, and moved left as far as its right edge needs to stay on it: a long
// text grows leftwards once it reaches the edge, its end and the caret in sight.
CGRect keptOnScreen(CGRect frame, const CGRect& screen) {
    frame.size.width = std::min(frame.width(), screen.width());
    frame.origin.x = std::max(screen.minX(), std::min(frame.minX(), screen.maxX() - frame.width()));
    return frame;
}

}  // namespace

InputTextField::InputTextField(TheInput& theInput, QWidget* parent)
    : QWidget(parent),
      theInput_(theInput),
      lineEdit_(new Field(theInput, this)),
      spinner_(new Spinner(this)),
      inputTextSize_(Settings::inputTextSize()),
      defaults_(&UserDefaults::standard()) {
    lineEdit_->setFrame(false);
    lineEdit_->setPlaceholderText(QString());
    lineEdit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    lineEdit_->setText(QString::fromStdString(theInput_.value.get()));
    setFocusProxy(lineEdit_);
    lineEdit_->setFocus();
    spinner_->setVisible(theInput_.showPreloading.get());
    QObject::connect(lineEdit_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { theInput_.value = text.toStdString(); });
    valueObserver_ = theInput_.value.observe([this](const std::string& text) { valueChanged(text); });
    preloadingObserver_ = theInput_.showPreloading.observe([this](bool loading) { spinner_->setVisible(loading); });
    settingsObserver_ = defaults_->observe([this](const std::string& key) {
        if (key != inputTextSize_.key()) return;
        QMetaObject::invokeMethod(this, [this] { applyTextSize(); });
    });
    applyTextSize();
}

InputTextField::~InputTextField() {
    theInput_.value.removeObserver(valueObserver_);
    theInput_.showPreloading.removeObserver(preloadingObserver_);
    if (&UserDefaults::standard() == defaults_) defaults_->removeObserver(settingsObserver_);
}

double InputTextField::measuredWidth() const {
    QString measuring = QStringLiteral("X") + QString::fromStdString(theInput_.value.get()) + QStringLiteral("XX");
    return QFontMetricsF(lineEdit_->font()).horizontalAdvance(measuring);
}

int InputTextField::trailingMargin() const { return inputTextSize_.get() > kLargeTextSize ? -kMargin : kMargin; }

double InputTextField::preferredHeight() const { return 2 * kMargin + lineEdit_->sizeHint().height(); }

void InputTextField::setForegroundColor(const QColor& color) {
    QPalette palette = lineEdit_->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::Base, Qt::transparent);
    lineEdit_->setPalette(palette);
    static_cast<Spinner*>(spinner_)->color = color;
    spinner_->update();
}

void InputTextField::widthDidChange(double width) {
    width_ = width;
    Panel& panel = theInput_.panel();
    double panelHeight = preferredHeight() + 2 * TheInputView::kMargin;
    CGRect frame{panel.frame().origin, {std::max(width, kMinimumWidth), panelHeight}};
    // A text of thousands of characters would reach past the screen; the field scrolls instead. The
    // screen is the one The Input is on before growing, not the next one it would grow into.
    if (auto screen = screenOf(panel.frame())) frame = keptOnScreen(frame, *screen);
    panel.setFrame(frame, true);
}

void InputTextField::resizeEvent(QResizeEvent*) { layOut(); }

void InputTextField::applyTextSize() {
    QFont font = QApplication::font();
    font.setPixelSize(int(std::lround(inputTextSize_.get())));
    font.setWeight(QFont::Normal);
    lineEdit_->setFont(font);
    layOut();
    widthDidChange(measuredWidth());
}

void InputTextField::layOut() {
    lineEdit_->setGeometry(kMargin, kMargin, width() - kMargin - trailingMargin(), height() - 2 * kMargin);
    const bool large = inputTextSize_.get() > kLargeTextSize;
    const int y = large ? kMargin : (height() - kSpinnerSize) / 2;
    spinner_->setGeometry(width() - kMargin - kSpinnerSize, y, kSpinnerSize, kSpinnerSize);
}

void InputTextField::valueChanged(const std::string& text) {
    if (lineEdit_->text().toStdString() != text) lineEdit_->setText(QString::fromStdString(text));
    if (double measured = measuredWidth(); measured != width_) widthDidChange(measured);
    valueDidChange(text);
}

}  // namespace swisky
