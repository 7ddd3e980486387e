#include "platform/QtRunLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace swisky {

namespace {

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
        timer_->setInterval(static_cast<int>(std::lround(std::max(0.0, interval) * 1000)));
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
    QTimer::singleShot(static_cast<int>(std::lround(std::max(0.0, delay) * 1000)), QCoreApplication::instance(),
                       std::move(work));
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
