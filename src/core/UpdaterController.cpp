#include "core/UpdaterController.h"

#include <QDateTime>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

#include "storedsettings/Settings.h"
#include "foundation/Setting.h"
#include "platform/Workspace.h"

namespace swisky {

namespace {

double systemWallClock() { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); }

std::string currentVersion() { return NSApplication::shortVersionString().value_or("0"); }

constexpr const char* kTooLarge = "The update feed is too large.";

UpdateCheckResult failure(std::string reason) { return {UpdateCheckResult::Kind::failed, std::nullopt, std::move(reason)}; }

}  // namespace

bool shownWhenAutomatic(const UpdateCheckResult& result) { return result.kind == UpdateCheckResult::Kind::newVersion; }

UpdaterController::UpdaterController(std::function<double()> wallClock)
    : wallClock_(wallClock ? std::move(wallClock) : systemWallClock), network_(new QNetworkAccessManager(this)) {
    // A day after the last check, stored across runs; at once when that has passed.
    auto last = Setting<double>(kLastCheckKey, 0).get();
    scheduleAutomaticCheck(std::clamp(last + kCheckInterval - wallClock_(), 0.0, kCheckInterval));
}

UpdaterController::~UpdaterController() {
    if (automaticTimer_) automaticTimer_->invalidate();
    if (deadline_) deadline_->invalidate();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    if (dialog_) delete dialog_.data();
}

std::string UpdaterController::feedURL() const { return Setting<std::string>(kFeedURLKey, SWISKY_UPDATE_FEED_URL).get(); }

void UpdaterController::checkForUpdates() { check(true); }

void UpdaterController::scheduleAutomaticCheck(double delay) {
    if (automaticTimer_) automaticTimer_->invalidate();
    automaticTimer_ = RunLoop::main().scheduledTimer(delay, false, [this](Timer&) { automaticCheck(); });
}

// Switched off or with no feed, it looks again a day later.
void UpdaterController::automaticCheck() {
    if (Settings::automaticallyChecksForUpdates().get() && !feedURL().empty()) check(false);
    else scheduleAutomaticCheck(kCheckInterval);
}

void UpdaterController::check(bool userAsked) {
    userAsked_ = userAsked_ || userAsked;
    if (reply_) return;  // the running check answers this one too
    auto feed = feedURL();
    if (feed.empty()) return finish({UpdateCheckResult::Kind::noFeed, std::nullopt, {}});
    QUrl url(QString::fromStdString(feed), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http"))
        return finish(failure("The update feed address is not an http or https address."));

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMilliseconds_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    canCheckForUpdates = false;
    body_.clear();
    abandonReason_.reset();
    reply_ = network_->get(request);
    // Without a read buffer limit Qt takes in whatever the server sends before anyone reads it.
    reply_->setReadBufferSize(kMaxFeedBytes + 1);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
        if (total > kMaxFeedBytes) abandon(kTooLarge);
    });
    connect(reply_, &QNetworkReply::readyRead, this, &UpdaterController::takeArrivedBytes);
    connect(reply_, &QNetworkReply::finished, this, &UpdaterController::readReply);
    deadline_ = RunLoop::main().scheduledTimer(deadlineSeconds_, false,
                                               [this](Timer&) { abandon("The update feed did not answer in time."); });
}

// Reads what has arrived; past the limit the request ends (a check never keeps more than the limit).
void UpdaterController::takeArrivedBytes() {
    if (reply_ && !takeArrivedBytesOf(*reply_)) abandon(kTooLarge);
}

bool UpdaterController::takeArrivedBytesOf(QNetworkReply& reply) {
    if (reply.isOpen()) body_ += reply.read(kMaxFeedBytes + 1 - body_.size());
    return body_.size() <= kMaxFeedBytes;
}

void UpdaterController::abandon(std::string reason) {
    if (!reply_ || abandonReason_) return;
    abandonReason_ = std::move(reason);
    reply_->abort();  // finishes the reply at once
}

void UpdaterController::readReply() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    reply_ = nullptr;
    if (!takeArrivedBytesOf(*reply) && !abandonReason_) abandonReason_ = kTooLarge;
    reply->disconnect(this);
    reply->deleteLater();
    if (deadline_) deadline_->invalidate();
    auto body = std::exchange(body_, QByteArray()).toStdString();
    if (abandonReason_) return finish(failure(*std::exchange(abandonReason_, std::nullopt)));
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return finish(failure("The update feed did not answer in time."));
    if (reply->error() != QNetworkReply::NoError)
        return finish(failure("The update feed could not be read: " + reply->errorString().toStdString()));
    auto release = parseReleaseFeed(body);
    auto latest = release ? versionComponents(release->version) : std::nullopt;
    auto current = versionComponents(currentVersion());
    if (!latest) return finish(failure("The update feed does not name a release."));
    bool newer = isNewerVersion(*latest, current.value_or(std::vector<int>{0}));
    finish({newer ? UpdateCheckResult::Kind::newVersion : UpdateCheckResult::Kind::upToDate, release, {}});
}

void UpdaterController::finish(UpdateCheckResult result) {
    bool userAsked = std::exchange(userAsked_, false);
    canCheckForUpdates = true;
    if (result.kind != UpdateCheckResult::Kind::noFeed) Setting<double>(kLastCheckKey, 0).set(wallClock_());
    if (userAsked || shownWhenAutomatic(result)) show(result);
    lastResult_ = std::move(result);
    scheduleAutomaticCheck(kCheckInterval);
    emit checkFinished();
}

void UpdaterController::show(const UpdateCheckResult& result) {
    if (dialog_) delete dialog_.data();
    auto* box = new QMessageBox(QMessageBox::Information, "Swisky", {}, QMessageBox::NoButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto version = QString::fromStdString(currentVersion());
    switch (result.kind) {
    case UpdateCheckResult::Kind::upToDate:
        box->setText("Swisky is up to date.");
        box->setInformativeText("Version " + version + " is the newest version.");
        box->addButton(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Kind::newVersion: {
        box->setText("Swisky " + QString::fromStdString(result.release->version) + " is available.");
        box->setInformativeText("You have version " + version + ".");
        auto* open = box->addButton("Open Release Page", QMessageBox::AcceptRole);
        box->addButton("Later", QMessageBox::RejectRole);
        auto page = result.release->page;
        connect(open, &QPushButton::clicked, box, [page] { NSWorkspace::openURL(page); });
        break;
    }
    case UpdateCheckResult::Kind::noFeed:
        box->setText("Swisky's updates come from your package manager.");
        box->setInformativeText("Version " + version + " is installed.");
        box->addButton(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Kind::failed:
        box->setIcon(QMessageBox::Warning);
        box->setText("Swisky could not check for updates.");
        box->setInformativeText(QString::fromStdString(result.reason));
        box->addButton(QMessageBox::Ok);
        break;
    }
    dialog_ = box;
    box->show();
    NSApplication::activate();
}

}  // namespace swisky
