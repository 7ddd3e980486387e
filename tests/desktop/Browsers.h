#pragma once

// Real web browsers on the test desktop, showing a local page of many links and buttons: shared by the
// desktop tests and the gathering benchmark. Header-only, so both can use it without a library.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ApplicationProcess.h"

namespace swisky::desktop {

enum class BrowserKind { firefox, chromium };

inline const char* browserName(BrowserKind kind) { return kind == BrowserKind::firefox ? "Firefox" : "Chromium"; }
inline const char* browserProgram(BrowserKind kind) {
    return kind == BrowserKind::firefox ? "firefox-esr" : "chromium";
}

// A page of `controls` links and buttons, alternating, under a line with a labelled field and a select; a button writes "clicked <its text>" into the
// page's title, so a click can be told from the window's title.
inline void writeBrowserPage(const std::string& path, int controls) {
    std::ofstream page(path);
    page << "<!doctype html><html><head><meta charset='utf-8'><title>Swisky page " << controls
         << "</title></head><body>\n<h1>Page of " << controls << " controls</h1>\n"
         << "<p><label>Owner <input placeholder='Jane Doe'></label> <select><option>Small</option>"
            "<option>Large</option></select> Pick a control below.</p>\n"
         << "<table><tr><td>Blue box</td></tr></table>\n<p>Boats stay <em>in port</em> until Friday.</p>\n"
         << "<blockquote>Calm seas never made a skilled sailor.</blockquote>\n"
         << "<ul><li>Wednesday: <a href='#race'>boat race</a></li></ul>\n";
    for (int i = 0; i < controls; ++i) {
        if (i % 2 == 0) page << "<a href='#l" << i << "'>Link " << i << "</a>\n";
        else page << "<button type='button' onclick=\"document.title='clicked '+this.textContent\">Button " << i
                  << "</button>\n";
    }
    page << "</body></html>\n";
}

// A page whose boxes show only part of what they hold, titled "Swisky clip page": a box of twelve
// buttons scrolled to its middle, with a button right below it; a row of eight links scrolled
// sideways to its middle; a two-row table whose cell holds a menu of three buttons reaching below the
// table. Boxes and page keep the body's margin on the left.
inline constexpr const char* kClipPageTitle = "Swisky clip page";
inline void writeClipPage(const std::string& path) {
    std::ofstream page(path);
    page << "<!doctype html><html><head><meta charset='utf-8'><title>" << kClipPageTitle << "</title><style>\n"
         << "#box { height: 150px; width: 300px; overflow: auto; border: 1px solid black; }\n"
            "#box button { display: block; height: 40px; margin: 4px; }\n"
            "#row { width: 300px; overflow-x: auto; white-space: nowrap; border: 1px solid black; }\n"
            "#row a { display: inline-block; width: 90px; }\n"
            "td.actions { position: relative; }\n"
            ".menu { position: absolute; top: 10px; left: 0; background: #eee; z-index: 2; }\n"
            ".menu button { display: block; }\n"
            "</style></head><body>\n<h1>Clip page heading</h1>\n<div id='box'>\n";
    for (int i = 1; i <= 12; ++i) page << "<button>Scroll " << i << "</button>\n";
    page << "</div>\n<button id='below'>Below the box</button>\n<div id='row'>";
    for (int i = 1; i <= 8; ++i) page << "<a href='#s" << i << "'>Side " << i << "</a>";
    page << "</div>\n<table border='1'><tr><td>Row one</td><td class='actions'><button>Actions</button>\n"
            "<div class='menu'><button>Edit row</button><button>Copy row</button><button>Delete row</button>"
            "</div></td></tr>\n<tr><td>Row two</td><td>x</td></tr></table>\n<p>After the table</p>\n<script>\n"
            "var box = document.getElementById('box'); box.scrollTop = (box.scrollHeight - box.clientHeight) / 2;\n"
            "var row = document.getElementById('row'); row.scrollLeft = (row.scrollWidth - row.clientWidth) / 2;\n"
            "</script></body></html>\n";
}

// The pages a browser may show: the page of links and buttons above, or a toolbar of `controls` icon
// links and buttons (24 px drawings), named or not, or named beside an image that never finishes loading
// (its server takes the request and never answers), which keeps the page busy for good.
enum class BrowserPage { controls, namedIcons, namelessIcons, loadingImage };

inline const char* browserPageName(BrowserPage page) {
    switch (page) {
        case BrowserPage::controls: return "page";
        case BrowserPage::namedIcons: return "named icons";
        case BrowserPage::namelessIcons: return "nameless icons";
        case BrowserPage::loadingImage: return "loading image";
    }
    return "";
}

inline void writeIconPage(const std::string& path, const std::string& title, int icons, bool named, int imagePort) {
    std::ofstream page(path);
    page << "<!doctype html><html><head><meta charset='utf-8'><title>" << title << "</title></head><body>\n";
    const char* icon = "<svg width='24' height='24' aria-hidden='true'><circle cx='12' cy='12' r='9'/></svg>";
    for (int i = 0; i < icons; ++i) {
        std::string label = named ? " aria-label='Icon " + std::to_string(i) + "'" : "";
        if (i % 2 == 0) page << "<a href='#i" << i << "'" << label << ">" << icon << "</a>\n";
        else page << "<button type='button'" << label << ">" << icon << "</button>\n";
    }
    if (imagePort > 0) page << "<img src='http://127.0.0.1:" << imagePort << "/never.png' width='24' height='24' alt=''>\n";
    page << "</body></html>\n";
}

// A browser started on a fresh profile with a page; stopped when destroyed, leaving nothing behind.
class Browser {
public:
    Browser(BrowserKind kind, int controls, BrowserPage page = BrowserPage::controls)
        : kind_(kind), controls_(controls), page_(page) {}
    // With a page of its own, written by `writePage` and titled `title`.
    Browser(BrowserKind kind, std::string title, std::function<void(const std::string& path)> writePage)
        : kind_(kind), title_(std::move(title)), writePage_(std::move(writePage)) {}
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    ~Browser() {
        auto singleton = singletonFolder();
        process_.stop();
        std::error_code ignored;
        if (singleton) std::filesystem::remove_all(*singleton, ignored);
        makeOwnerWritable(directory_.path().toStdString());
        if (silentServer_ >= 0) ::close(silentServer_);
    }

    BrowserKind kind() const { return kind_; }
    bool isInstalled() const { return !QStandardPaths::findExecutable(browserProgram(kind_)).isEmpty(); }
    pid_t pid() const { return process_.pid(); }
    bool isRunning() const { return process_.isRunning(); }
    std::string pageTitle() const {
        if (title_) return *title_;
        if (page_ == BrowserPage::controls) return "Swisky page " + std::to_string(controls_);
        return "Swisky " + std::to_string(controls_) + " " + browserPageName(page_);
    }

    bool start() {
        if (!directory_.isValid()) return false;
        auto page = directory_.filePath("page.html").toStdString();
        if (writePage_) {
            writePage_(page);
        } else if (page_ == BrowserPage::controls) {
            writeBrowserPage(page, controls_);
        } else {
            int port = 0;
            if (page_ == BrowserPage::loadingImage && (port = listenWithoutAnswering()) <= 0) return false;
            writeIconPage(page, pageTitle(), controls_, page_ != BrowserPage::namelessIcons, port);
        }
        auto profile = directory_.filePath("profile");
        QDir().mkpath(profile);
        QStringList arguments;
        if (kind_ == BrowserKind::firefox) {
            writeFirefoxPreferences(profile.toStdString() + "/user.js");
            arguments << "--no-remote" << "--new-instance" << "--profile" << profile;
        } else {
            // No flag for accessibility: on a desktop whose accessibility is switched on, as in the
            // test session, Chromium puts its pages on the bus by itself (with it off, it stays off
            // the bus even when forced). The sandbox refuses to run as root; the rest keeps it from
            // reaching the network and from asking questions on first start.
            arguments << "--no-sandbox" << ("--user-data-dir=" + profile)
                      << "--no-first-run" << "--no-default-browser-check" << "--disable-background-networking"
                      << "--disable-component-update" << "--disable-sync" << "--disable-gpu"
                      << "--password-store=basic";
        }
        arguments << QString::fromStdString("file://" + page);
        return process_.start(QString::fromLatin1(browserProgram(kind_)), arguments);
    }

private:
    // A local port that takes connections (the kernel completes them) and never reads or answers.
    int listenWithoutAnswering() {
        silentServer_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (silentServer_ < 0 || ::bind(silentServer_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(silentServer_, 16) != 0 ||
            ::getsockname(silentServer_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return -1;
        return ntohs(address.sin_port);
    }

    // Chromium keeps its single-instance socket in a folder of its own under the temporary directory,
    // linked from the profile, and leaves it there when stopped.
    std::optional<std::filesystem::path> singletonFolder() const {
        std::error_code error;
        auto socket = std::filesystem::read_symlink(directory_.filePath("profile/SingletonSocket").toStdString(), error);
        if (error) return std::nullopt;
        auto folder = socket.parent_path();
        if (folder.filename().string().rfind("org.chromium.Chromium.", 0) != 0) return std::nullopt;
        return folder;
    }

    // A profile may hold read-only files and folders, which the temporary directory cannot remove.
    static void makeOwnerWritable(const std::string& root) {
        using std::filesystem::perms;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::error_code ignored;
            if (it->is_symlink(ignored)) continue;
            std::filesystem::permissions(it->path(), perms::owner_read | perms::owner_write | perms::owner_exec,
                                         std::filesystem::perm_options::add, ignored);
        }
    }

    // A fresh profile that goes straight to the page: no first-run pages, no updates, no network.
    static void writeFirefoxPreferences(const std::string& path) {
        std::ofstream prefs(path);
        for (const char* pref : {
                 R"(user_pref("browser.shell.checkDefaultBrowser", false);)",
                 R"(user_pref("browser.startup.homepage_override.mstone", "ignore");)",
                 R"(user_pref("startup.homepage_welcome_url", "");)",
                 R"(user_pref("browser.aboutwelcome.enabled", false);)",
                 R"(user_pref("datareporting.policy.dataSubmissionEnabled", false);)",
                 R"(user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);)",
                 R"(user_pref("app.update.enabled", false);)",
                 R"(user_pref("browser.sessionstore.resume_from_crash", false);)",
                 R"(user_pref("network.captive-portal-service.enabled", false);)",
                 R"(user_pref("network.connectivity-service.enabled", false);)",
                 R"(user_pref("extensions.pocket.enabled", false);)",
             })
            prefs << pref << "\n";
    }

    BrowserKind kind_;
    int controls_ = 0;
    BrowserPage page_ = BrowserPage::controls;
    std::optional<std::string> title_;
    std::function<void(const std::string& path)> writePage_;
    int silentServer_ = -1;
    QTemporaryDir directory_;
    ApplicationProcess process_;
};

}  // namespace swisky::desktop
