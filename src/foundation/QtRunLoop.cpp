#include "foundation/QtRunLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace swisky {

namespace {

// Qt's timers count whole milliseconds in an int: longer delays are cut to the longest it holds
// (about 24 days) rather than wrapping round to a short or negative one.
int milliseconds(double seconds) {
    constexpr double longest = std::numeric_limits<int>::max();
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::min(std::round(seconds * 1000), longest));
}

class QtTimer : public Timer, public std::enable_shared_from_this<QtTimer> {
public:
    QtTimer(bool repeats, TimerBlock block) : repeats_(repeats), block_(std::move(block)) {}
    ~QtTimer() override {
        if (timer_) timer_->deleteLater();  // may be inside its own timeout signal
    }

    void start(double interval) {
        timer_ = new QTimer();
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setSingleShot(!repeats_);
        timer_->setInterval(milliseconds(interval));
        std::weak_ptr<QtTimer> weak = shared_from_this();
        QObject::connect(timer_, &QTimer::timeout, [weak] {
            if (auto self = weak.lock()) self->fire();
        });
        timer_->start();
        self_ = shared_from_this();  // a scheduled timer lives until it ends, as on the platform
    }

    void invalidate() override {
        valid_ = false;
        block_ = nullptr;
        if (timer_) timer_->stop();
        self_.reset();
    }
    bool isValid() const override { return valid_; }
    void fire() override {
        if (!valid_) return;
        auto keepAlive = shared_from_this();
        auto block = block_;
        if (!repeats_) invalidate();
        if (block) block(*this);
    }

private:
    bool repeats_;
    bool valid_ = true;
    TimerBlock block_;
    QTimer* timer_ = nullptr;
    std::shared_ptr<QtTimer> self_;
};

}  // namespace

TimerRef QtRunLoop::scheduledTimer(double interval, bool repeats, TimerBlock block) {
    auto timer = std::make_shared<QtTimer>(repeats, std::move(block));
    timer->start(interval);
    return timer;
}

void QtRunLoop::runAfter(double delay, std::function<void()> work) {
    QTimer::singleShot(milliseconds(delay), QCoreApplication::instance(), std::move(work));
}

void QtRunLoop::runSoon(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

double QtRunLoop::now() const {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

}  // namespace swisky
