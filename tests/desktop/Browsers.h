#pragma once

// Real web browsers on the test desktop, showing a local page of many links and buttons: shared by the
// desktop tests and the gathering benchmark. Header-only, so both can use it without a library.

#include <sys/types.h>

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

// A browser started on a fresh profile with a page; stopped when destroyed, leaving nothing behind.
class Browser {
public:
    Browser(BrowserKind kind, int controls) : kind_(kind), controls_(controls) {}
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
    }

    BrowserKind kind() const { return kind_; }
    bool isInstalled() const { return !QStandardPaths::findExecutable(browserProgram(kind_)).isEmpty(); }
    pid_t pid() const { return process_.pid(); }
    bool isRunning() const { return process_.isRunning(); }
    std::string pageTitle() const { return title_ ? *title_ : "Swisky page " + std::to_string(controls_); }

    bool start() {
        if (!directory_.isValid()) return false;
        auto page = directory_.filePath("page.html").toStdString();
        if (writePage_) writePage_(page);
        else writeBrowserPage(page, controls_);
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
    std::optional<std::string> title_;
    std::function<void(const std::string& path)> writePage_;
    QTemporaryDir directory_;
    ApplicationProcess process_;
};

}  // namespace swisky::desktop
