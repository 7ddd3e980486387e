#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "core/ReleaseFeed.h"
#include "foundation/RunLoop.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace swisky {

// What one check for updates found.
struct UpdateCheckResult {
    enum class Kind { upToDate, newVersion, noFeed, failed };
    Kind kind = Kind::failed;
    // The feed's release, for upToDate and newVersion.
    std::optional<ReleaseInfo> release;
    // Why it failed, in words for the user.
    std::string reason;
};

// The update controller: reads a small release feed (the build's SWISKY_UPDATE_FEED_URL, or the
// text under the user-defaults key updateFeedURL) and tells the user whether a newer Swisky exists,
// with a button to its page. It never downloads or installs anything: without a feed, updates are
// the package manager's. Checks by itself once a day while the automatic-check setting is on.
// Main thread.
class UpdaterController : public QObject {
    Q_OBJECT
public:
    static constexpr double kCheckInterval = 24 * 60 * 60;
    // Bytes received, whatever the transfer encoding: a chunked body has no length to check first.
    static constexpr qint64 kMaxFeedBytes = 64 * 1024;
    // Silence between two packets that ends a check.
    static constexpr int kDefaultTimeoutMilliseconds = 15000;
    // The whole check, from request to last byte: a feed that drips keeps every packet gap short.
    static constexpr double kDefaultDeadlineSeconds = 30;
    static constexpr const char* kFeedURLKey = "updateFeedURL";
    static constexpr const char* kLastCheckKey = "updaterLastCheckTime";

    // The clock is the wall clock in seconds (stored between runs, to keep one check a day).
    explicit UpdaterController(std::function<double()> wallClock = nullptr);
    ~UpdaterController() override;

    // Mirrors whether a check may start now (none is running).
    bool canCheckForUpdates = true;

    // The user asks: the answer is shown, whatever it is.
    void checkForUpdates();
    // The feed the next check reads; empty when none is configured.
    std::string feedURL() const;

    void setTimeoutMilliseconds(int milliseconds) { timeoutMilliseconds_ = milliseconds; }
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }
    const std::optional<UpdateCheckResult>& lastResult() const { return lastResult_; }
    // The dialog showing the last answer, while it is open.
    QMessageBox* dialog() const { return dialog_; }

signals:
    void checkFinished();

private:
    void check(bool userAsked);
    void scheduleAutomaticCheck(double delay);
    void automaticCheck();
    void finish(UpdateCheckResult result);
    void readReply();
    void takeArrivedBytes();
    // False once more than the limit has arrived.
    bool takeArrivedBytesOf(QNetworkReply& reply);
    // Ends the running request; the check fails with `reason`.
    void abandon(std::string reason);
    void show(const UpdateCheckResult& result);

    std::function<double()> wallClock_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    std::optional<std::string> abandonReason_;
    TimerRef deadline_;
    bool userAsked_ = false;
    int timeoutMilliseconds_ = kDefaultTimeoutMilliseconds;
    double deadlineSeconds_ = kDefaultDeadlineSeconds;
    TimerRef automaticTimer_;
    std::optional<UpdateCheckResult> lastResult_;
    QPointer<QMessageBox> dialog_;
};

// Whether the result is worth telling a user who did not ask: only a newer version is.
bool shownWhenAutomatic(const UpdateCheckResult& result);

}  // namespace swisky
