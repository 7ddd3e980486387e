#include "catalog/AppCatalogRows.h"

namespace swisky {

namespace {

constexpr auto enhanced = SpecialAXAttribute::enhancedUserInterface;
constexpr auto manual = SpecialAXAttribute::manual;
constexpr auto both = SpecialAXAttribute::both;

// The advice text and family suggestions are never read by Swisky; they stay empty.
AppDetail row(const char* name, const char* bundleIdentifier,
              std::optional<SpecialAXAttribute> specialAXAttribute = std::nullopt) {
    return AppDetail(name, bundleIdentifier, "", {}, specialAXAttribute);
}

}  // namespace

const std::vector<AppDetailSet>& appCatalogSections() {
    static const std::vector<AppDetailSet> sections = {
        // 0-9
        {
            row("1Password", "com.1password.1password", manual),
            row("1Password 7", "com.agilebits.onepassword7"),
        },
        // A
        {
            row("Activity Monitor", "com.apple.ActivityMonitor"),
            row("Adobe After Effects 2023", "com.adobe.AfterEffects"),
            row("Adobe Illustrator 2023", "com.adobe.illustrator"),
            row("Airmail", "it.bloop.airmail2"),
            row("AirPort Utility", "com.apple.airport.airportutility"),
            row("Alacritty", "io.alacritty"),
            row("Alacritty", "org.alacritty"),
            row("Alfred 5", "com.runningwithcrayons.Alfred"),
            row("Anytype", "com.anytype.anytype", manual),
            row("App Store", "com.apple.AppStore"),
            row("Arc", "company.thebrowser.Browser", enhanced),
            row("Asana", "com.electron.asana", manual),
            row("Audio MIDI Setup", "com.apple.audio.AudioMIDISetup"),
            row("Automator", "com.apple.Automator"),
        },
        // B
        {
            row("Bartender", "com.surteesstudios.Bartender"),
            row("Basecamp 3", "com.basecamp.basecamp3", manual),
            row("BBEdit", "com.barebones.bbedit"),
            row("Bear", "net.shinyfrog.bear"),
            row("Bike", "com.hogbaysoftware.Bike"),
            row("Bitwarden", "com.bitwarden.desktop", manual),
            row("Bluetooth File Exchange", "com.apple.BluetoothFileExchange"),
            row("Books", "com.apple.iBooksX"),
            row("Boot Camp Assistant", "com.apple.bootcampassistant"),
            row("Brave Browser", "com.brave.Browser", enhanced),
            row("Burp Suite Community Edition", "com.portswigger.burp.community"),
            row("BusyCal", "com.busymac.busycal3"),
        },
        // C
        {
            row("Calculator", "com.apple.calculator"),
            row("Calendar", "com.apple.iCal"),
            row("Canva", "com.canva.CanvaDesktop", manual),
            row("Chess", "com.apple.Chess"),
            row("ClickUp", "com.clickup.desktop-app", manual),
            row("coconutBattery", "com.coconut-flavour.coconutBattery"),
            row("ColorSync Utility", "com.apple.ColorSyncUtility"),
            row("Console", "com.apple.Console"),
            row("Contact", "com.apple.AddressBook"),
            row("CotEditor", "com.coteditor.CotEditor"),
            row("Craft", "com.lukilabs.lukiapp"),
            row("Cron", "com.cron.electron", manual),
        },
        // D
        {
            row("Dash", "com.kapeli.dashdoc"),
            row("Day One", "com.bloombuilt.dayone-mac"),
            row("DEVONthink 3", "com.devon-technologies.think3"),
            row("Dictionary", "com.apple.Dictionary"),
            row("Digital Color Meter", "com.apple.DigitalColorMeter"),
            row("Discord", "com.hnc.Discord", manual),
            row("Discord Canary", "com.hnc.DiscordCanary", manual),
            row("Discord PTB", "com.hnc.DiscordPTB", manual),
            row("Disk Utility", "com.apple.DiskUtility"),
            row("Docker", "com.docker.docker"),
            row("Drafts", "com.agiletortoise.Drafts-OSX"),
            row("Dropbox", "com.getdropbox.dropbox"),
        },
        // E
        {
            row("Element", "im.riot.app", manual),
        },
        // F
        {
            row("FaceTime", "com.apple.FaceTime"),
            row("Fantastical", "com.flexibits.fantastical2.mac"),
            row("Ferdium", "org.ferdium.ferdium-app", manual),
            row("Figma", "com.figma.Desktop", manual),
            row("Figma Beta", "com.figma.DesktopBeta.dua", manual),
            row("Find My", "com.apple.findmy"),
            row("Firefox", "org.mozilla.firefox", enhanced),
            row("Firefox Developer Edition", "org.mozilla.firefoxdeveloperedition", enhanced),
            row("Font Book", "com.apple.FontBook"),
        },
        // G
        {
            row("GitHub Desktop", "com.github.GitHubClient", manual),
            row("Godot", "org.godotengine.godot"),
            row("Google Chrome", "com.google.Chrome", enhanced),
            row("Grapher", "com.apple.grapher"),
        },
        // H
        {
            row("Hammerspoon", "org.hammerspoon.Hammerspoon"),
            row("HazeOver", "com.pointum.hazeover"),
            row("Height", "app.height", manual),
            row("Hepta", "app.projectmeta.projectmeta", manual),
            row("HEY", "com.hey.app.desktop", manual),
            row("Heynote", "com.heynote.app", manual),
            row("Home", "com.apple.Home"),
            row("Hyper", "co.zeit.hyper"),
        },
        // I
        {
            row("iA Writer", "pro.writer.mac"),
            row("Image Capture", "com.apple.Image_Capture"),
            row("ImageOptim", "net.pornel.ImageOptim"),
            row("Inkscape", "org.inkscape.Inkscape"),
            row("Insomnia", "com.insomnia.app", manual),
            row("IntelliJ IDEA", "com.jetbrains.intellij"),
            row("IntelliJ IDEA CE", "com.jetbrains.intellij.ce"),
            row("iTerm", "com.googlecode.iterm2"),
        },
        // J
        {},
        // K
        {
            row("Keychain Access", "com.apple.keychainaccess"),
            row("Keynote", "com.apple.iWork.Keynote"),
            row("kitty", "net.kovidgoyal.kitty"),
        },
        // L
        {
            row("Launchpad", "com.apple.launchpad.launcher"),
            row("Lens", "com.electron.kontena-lens", manual),
            row("LibreWolf", "org.mozilla.librewolf", enhanced),
            row("Linear", "com.linear", manual),
            row("Local", "com.getflywheel.lightning.local", manual),
            row("Logseq", "com.electron.logseq", manual),
        },
        // M
        {
            row("MacVim", "org.vim.MacVim"),
            row("Magnet", "com.crowdcafe.windowmagnet"),
            row("Mail", "com.apple.mail"),
            row("MailMate", "com.freron.MailMate"),
            row("Mailspring", "com.mailspring.mailspring", manual),
            row("Maps", "com.apple.Maps"),
            row("Mattermost", "Mattermost.Desktop", manual),
            row("Mellel 5", "com.redlex.mellel5"),
            row("Mervanix", "app.mervanix.Mervanix"),
            row("Messages", "com.apple.MobileSMS"),
            row("Microsoft Edge", "com.microsoft.edgemac", enhanced),
            row("Microsoft OneNote", "com.microsoft.onenote.mac"),
            row("Microsoft Outlook", "com.microsoft.Outlook"),
            row("Microsoft Teams", "com.microsoft.teams", manual),
            row("Microsoft Word", "com.microsoft.Word"),
            row("Migration Assistant", "com.apple.MigrateAssistant"),
            row("MindNode", "com.ideasoncanvas.mindnode"),
            row("Mission Control", "com.apple.exposelauncher"),
            row("Music", "com.apple.Music"),
        },
        // N
        {
            row("Neovide", "com.neovide.neovide"),
            row("Nota", "md.nota.macos", manual),
            row("Noted", "com.digitalworkroom.noted"),
            row("Notes", "com.apple.Notes"),
            row("Notion", "notion.id", manual),
            row("Notion Enhanced", "com.github.notion-repackaged", manual),
            row("Numbers", "com.apple.iWork.Numbers"),
        },
        // O
        {
            row("Obsidian", "md.obsidian", manual),
            row("OmniOutliner", "com.omnigroup.OmniOutliner5"),
        },
        // P
        {
            row("Pages", "com.apple.iWork.Pages"),
            row("Path Finder", "com.cocoatech.PathFinder"),
            row("Patterns", "com.krillapps.patterns"),
            row("PDF Squeezer", "com.witt-software.pdf-squeezer"),
            row("Photo Booth", "com.apple.PhotoBooth"),
            row("Photos", "com.apple.Photos"),
            row("PhpStorm", "com.jetbrains.PhpStorm"),
            row("Pixelmator Pro", "com.pixelmatorteam.pixelmator.x"),
            row("Pocket", "com.readitlater.PocketMac"),
            row("Podcasts", "com.apple.podcasts"),
            row("port", "app.port.desktop", manual),
            row("Postman", "com.postmanlabs.mac", manual),
            row("Preview", "com.apple.Preview"),
        },
        // Q
        {
            row("QuickTime Player", "com.apple.QuickTimePlayerX"),
        },
        // R
        {
            row("Raindrop", "io.raindrop.macapp", manual),
            row("Rambox", "com.rambox", manual),
            row("Raycast", "com.raycast.macos"),
            row("Reflect", "app.reflect.ReflectDesktop", manual),
            row("Reminders", "com.apple.reminders"),
            row("RemNote", "io.remnote", manual),
            row("Rider", "com.jetbrains.rider"),
            row("Rio", "com.raphaelamorim.rio"),
            row("Roam Research", "com.roam-research.desktop-app", manual),
            row("RStudio", "org.rstudio.RStudio"),
        },
        // S
        {
            row("Safari", "com.apple.Safari"),
            row("ScreenFlow", "net.telestream.screenflow10"),
            row("Screenshot", "com.apple.screenshot.launcher"),
            row("Script Editor", "com.apple.ScriptEditor2"),
            row("SF Symbols", "com.apple.SFSymbols"),
            row("Shift", "com.rdbrck.shift", enhanced),
            row("Shortcuts", "com.apple.shortcuts"),
            row("Signal", "org.whispersystems.signal-desktop", manual),
            row("Siri", "com.apple.Siri"),
            row("Sketch", "com.bohemiancoding.sketch3"),
            row("Skype", "com.skype.skype", manual),
            row("Slack", "com.tinyspeck.slackmacgap", manual),
            row("Smultron", "com.peterborgapps.Smultron"),
            row("Spark", "com.readdle.smartemail-Mac"),
            row("Spark Desktop", "com.readdle.SparkDesktop", manual),
            row("Spark Desktop", "com.readdle.SparkDesktop-setapp", manual),
            row("Spotify", "com.spotify.client", both),
            row("Steam", "com.valvesoftware.steam"),
            row("Stickies", "com.apple.Stickies"),
            row("Stocks", "com.apple.stocks"),
            row("Studio 3T", "com.3t.studio3t"),
            row("Subler", "org.galad.Subler"),
            row("Sublime Merge", "com.sublimemerge"),
            row("Sublime Text", "com.sublimetext.4"),
            row("Submarine", "com.mjtsai.submarine"),
            row("Sunsama", "com.sunsama.native-app", manual),
            row("Superhuman", "com.superhuman.electron", manual),
            row("System Information", "com.apple.SystemProfiler"),
            row("System Preferences", "com.apple.systempreferences"),
        },
        // T
        {
            row("TablePlus", "com.tinyapp.TablePlus"),
            row("Taio", "app.cyan.taio"),
            row("Tangent", "com.SuchnSuch.Tangent", manual),
            row("Telegram", "ru.keepcoder.Telegram"),
            row("Telegram", "org.telegram.desktop"),
            row("Telegram Lite", "org.telegram.TelegramLite"),
            row("Terminal", "com.apple.Terminal"),
            row("TextEdit", "com.apple.TextEdit"),
            row("Texts", "com.kishanbagaria.jack"),
            row("Things", "com.culturedcode.ThingsMac"),
            row("Thunderbird", "org.mozilla.thunderbird", enhanced),
            row("Time Machine", "com.apple.backup.launcher"),
            row("Todoist", "com.todoist.mac.Todoist", manual),
            row("Toggl Track", "com.toggl.track"),
            row("Transmission", "org.m0k.transmission"),
            row("Transmit", "com.panic.Transmit"),
            row("TV", "com.apple.TV"),
            row("Typora", "abnerworks.Typora"),
        },
        // U
        {
            row("UltraEdit", "com.idmcomp.uex"),
            row("Unity", "com.unity3d.UnityEditor5.x"),
            row("Unity Hub", "com.unity3d.unityhub", manual),
            row("UpNote", "com.getupnote.desktop", manual),
        },
        // V
        {
            row("Vimac", "dexterleng.vimac"),
            row("Vimcal", "com.vimcal.app", manual),
            row("Visual Studio Code", "com.microsoft.VSCode", enhanced),
            row("Visual Studio Code - Insiders", "com.microsoft.VSCodeInsiders", enhanced),
            row("Vivaldi", "com.vivaldi.Vivaldi", enhanced),
            row("VLC", "org.videolan.vlc"),
            row("Voice Memos", "com.apple.VoiceMemos"),
            row("VoiceOver Utility", "com.apple.VoiceOverUtility"),
        },
        // W
        {
            row("Warp", "dev.warp.Warp-Stable"),
            row("WebCatalog", "com.webcatalog.jordan", manual),
            row("WebStorm", "com.jetbrains.WebStorm"),
            row("WeChat", "com.tencent.xinWeChat"),
            row("WezTerm", "com.github.wez.wezterm"),
            row("WhatsApp", "desktop.WhatsApp", manual),
            row("WhatsApp", "WhatsApp", manual),
            row("WhatsApp", "net.whatsapp.WhatsApp"),
            row("WiFi Signal", "com.adriangranados.wifisignal"),
            row("WireGuard", "com.wireguard.macos"),
        },
        // X
        {
            row("Xcode", "com.apple.dt.Xcode"),
            row("xScope", "com.iconfactory.xScope4"),
        },
        // Y
        {
            row("Yac", "com.yac.chat", manual),
            row("Yoink", "at.EternalStorms.Yoink"),
        },
        // Z
        {
            row("zoom.us", "us.zoom.xos"),
            row("Zotero", "org.zotero.zotero", enhanced),
            row("Zotero", "org.zotero.zotero-beta", enhanced),
            row("Zotero", "org.zotero.zotero-dev", enhanced),
            row("Zotero", "org.zotero.zotero-source", enhanced),
        },
    };
    return sections;
}

}  // namespace swisky
