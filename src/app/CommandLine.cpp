#include "app/CommandLine.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <cctype>

#include "core/URLCommand.h"

namespace swisky {

namespace {

bool isSwiskyURL(const std::string& argument) {
    constexpr std::string_view kScheme = "swisky:";
    if (argument.size() < kScheme.size()) return false;
    return std::equal(kScheme.begin(), kScheme.end(), argument.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool isWellFormedURL(const std::string& argument) {
    return QUrl(QString::fromStdString(argument), QUrl::StrictMode).isValid();
}

CommandLine usageError(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::usageError;
    line.error = std::move(error);
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        }
        if (argument.starts_with("-")) return usageError("unknown option " + argument);
        if (!isSwiskyURL(argument)) return usageError("not a swisky URL: " + argument.substr(0, 80));
        if (argument.size() > kMaxURLLength)
            return usageError("the URL is too long (" + std::to_string(argument.size()) + " bytes, at most " +
                              std::to_string(kMaxURLLength) + ")");
        if (!isWellFormedURL(argument)) return usageError("malformed URL: " + argument.substr(0, 80));
        if (!namesAURLCommand(argument))
            return usageError("unknown command: " + argument.substr(0, 80) +
                              " (swisky://openTheInput, swisky://closeTheInput or swisky://toggleTheInput)");
        line.urls.push_back(argument);
    }
    return line;
}

std::string usageLine() { return "usage: swisky [--help] [--version] [swisky://COMMAND[?with=TEXT]]"; }

std::string helpText() {
    return usageLine() +
           "\n\n"
           "Swisky lets you reach and click any visible control of the frontmost application from the\n"
           "keyboard: press the shortcut (Ctrl+Shift+Space by default), type part of a control's text,\n"
           "and press Return to click the highlighted Target.\n"
           "\n"
           "Started while Swisky runs, it hands its URL to the running Swisky and exits; with no URL it\n"
           "opens the running Swisky's settings.\n"
           "\n"
           "URLs:\n"
           "  swisky://openTheInput?with=TEXT    opens The Input (with TEXT typed in, when given)\n"
           "  swisky://closeTheInput             closes The Input\n"
           "  swisky://toggleTheInput?with=TEXT  opens or closes The Input\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help\n"
           "      --version  show Swisky's version\n";
}

std::string versionText() { return std::string("Swisky ") + SWISKY_VERSION; }

}  // namespace swisky
