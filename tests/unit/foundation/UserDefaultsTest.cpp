#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/Setting.h"
#include "foundation/UserDefaults.h"

namespace swisky {

enum class Flavour { plain, spicy };
template <>
struct EnumCases<Flavour> {
    static const std::vector<std::pair<Flavour, std::string_view>>& all() {
        static const std::vector<std::pair<Flavour, std::string_view>> cases{{Flavour::plain, "plain"},
                                                                             {Flavour::spicy, "spicy"}};
        return cases;
    }
};

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::install(std::make_shared<MemoryUserDefaults>()); }
};

TEST_F(UserDefaultsTest, BindingsOnOneKeySeeEachOthersWritesAndDefaultsAreNotStored) {
    Setting<bool> a{"flag", false};
    Setting<bool> b{"flag", false};
    EXPECT_FALSE(a.get());
    EXPECT_FALSE(UserDefaults::standard().contains("flag"));
    a.set(true);
    EXPECT_TRUE(b.get());
}

TEST_F(UserDefaultsTest, ValuesOfAnotherKindReadAsTheDefault) {
    auto& defaults = UserDefaults::standard();
    defaults.set("size", "large");
    defaults.set("flavour", "Spicy");  // case-sensitive
    defaults.set("flag", 2.5);
    EXPECT_EQ(Setting<double>("size", 16).get(), 16);
    EXPECT_EQ(Setting<Flavour>("flavour", Flavour::plain).get(), Flavour::plain);
    EXPECT_FALSE(Setting<bool>("flag", false).get());
    EXPECT_EQ(*defaults.object("flavour")->asText(), "Spicy");  // left as stored

    Setting<Flavour>("flavour", Flavour::plain).set(Flavour::spicy);
    EXPECT_EQ(*defaults.object("flavour")->asText(), "spicy");
}

TEST_F(UserDefaultsTest, ObserversHearWritesAndRemovals) {
    std::vector<std::string> heard;
    auto& defaults = UserDefaults::standard();
    auto token = defaults.observe([&](const std::string& key) { heard.push_back(key); });
    defaults.set("a", 1);
    defaults.remove("a");
    defaults.remove("a");  // nothing there: no notification
    defaults.removeObserver(token);
    defaults.set("b", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
}

TEST_F(UserDefaultsTest, RemovingAnObserverWaitsForItsCallOnAnotherThread) {
    auto& defaults = UserDefaults::standard();
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    std::atomic<bool> callEnded{false};
    auto token = defaults.observe([&](const std::string&) {
        entered = true;
        while (!release) std::this_thread::yield();
        callEnded = true;
    });
    std::thread writer([&] { defaults.set("a", 1); });
    while (!entered) std::this_thread::yield();

    std::atomic<bool> removed{false};
    bool endedBeforeRemoval = false;
    std::thread remover([&] {
        defaults.removeObserver(token);
        endedBeforeRemoval = callEnded;
        removed = true;
    });
    // Give a removal that does not wait the time to come back before the call is released.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (!removed && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    release = true;
    writer.join();
    remover.join();
    EXPECT_TRUE(endedBeforeRemoval);
}

TEST_F(UserDefaultsTest, AnObserverMayRemoveItselfAndWriteFromItsOwnCall) {
    auto& defaults = UserDefaults::standard();
    int calls = 0;
    UserDefaults::Token token = 0;
    token = defaults.observe([&](const std::string& key) {
        ++calls;
        if (key == "a") defaults.set("b", 2);  // heard re-entrantly
        if (key == "b") defaults.removeObserver(token);
    });
    defaults.set("a", 1);
    defaults.set("c", 3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(defaults.object("b")->asInteger(), 2);
}

// Two observers, each removing the other from its call on its own thread: neither may wait for
// the other's call, or both wait forever.
TEST_F(UserDefaultsTest, ObserversRemovingEachOtherFromTwoThreadsDoNotDeadlock) {
    struct Shared {
        std::shared_ptr<UserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
        std::atomic<bool> enteredA{false}, enteredB{false};
        std::atomic<int> finished{0};
        UserDefaults::Token a = 0, b = 0;
    };
    auto shared = std::make_shared<Shared>();  // outlives the threads, should they hang
    auto& defaults = *shared->defaults;
    shared->a = defaults.observe([s = shared.get()](const std::string& key) {
        if (key != "a") return;
        s->enteredA = true;
        while (!s->enteredB) std::this_thread::yield();
        s->defaults->removeObserver(s->b);
    });
    shared->b = defaults.observe([s = shared.get()](const std::string& key) {
        if (key != "b") return;
        s->enteredB = true;
        while (!s->enteredA) std::this_thread::yield();
        s->defaults->removeObserver(s->a);
    });
    for (const char* key : {"a", "b"}) {
        std::thread([shared, key] {
            shared->defaults->set(key, 1);
            ++shared->finished;
        }).detach();
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (shared->finished < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(shared->finished, 2) << "the two removals wait for each other";
}

TEST(PersistentUserDefaults, TypesSurviveARestart) {
    QTemporaryDir dir;
    auto path = (dir.path() + "/defaults.json").toStdString();
    {
        PersistentUserDefaults defaults(path);
        defaults.set("flag", true);
        defaults.set("opacity", 0.9);
        defaults.set("size", 16.0);
        defaults.set("flavour", "spicy");
        defaults.set("gone", 1);
        defaults.remove("gone");
    }
    PersistentUserDefaults defaults(path);
    EXPECT_EQ(defaults.object("flag")->asBool(), true);
    EXPECT_TRUE(defaults.object("flag")->isBool());
    EXPECT_EQ(defaults.object("opacity")->asNumber(), 0.9);
    EXPECT_EQ(defaults.object("size")->asNumber(), 16.0);
    EXPECT_EQ(*defaults.object("flavour")->asText(), "spicy");
    EXPECT_FALSE(defaults.contains("gone"));
}

TEST(PersistentUserDefaults, AnUnreadableFileReadsAsEmptyAndTheNextWriteReplacesIt) {
    struct Case {
        const char* name;
        QByteArray contents;
    };
    const std::vector<Case> cases{
        {"truncated", R"({"flag": tr)"},
        {"not an object", R"([1, 2, 3])"},
        {"binary", QByteArray("\x00\xff\xfe{", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        auto path = (dir.path() + "/defaults.json").toStdString();
        {
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        {
            PersistentUserDefaults defaults(path);
            EXPECT_FALSE(defaults.contains("flag"));
            defaults.set("flag", true);
        }
        PersistentUserDefaults defaults(path);
        EXPECT_EQ(defaults.object("flag"), std::optional<Value>(true));
    }
}

// Whatever an unreadable file held stays beside the new one, and the start says so once.
TEST(PersistentUserDefaults, AnUnreadableFileIsKeptBesideTheNewOneAndSaidOnce) {
    struct Case {
        const char* name;
        QByteArray contents;
        bool kept;
    };
    const std::vector<Case> cases{
        {"truncated", R"({"inputTextSize": 2)", true},
        {"not an object", R"("inputTextSize")", true},
        {"binary", QByteArray("\x00\xff\xfe{", 4), true},
        {"readable", R"({"inputTextSize": 20})", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + "/defaults.json", kept = path + ".unreadable";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        ::testing::internal::CaptureStderr();
        {
            PersistentUserDefaults defaults(path.toStdString());
            defaults.set("flag", true);
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(QFile::exists(kept), c.kept);
        if (!c.kept) {
            EXPECT_EQ(said, "");
            continue;
        }
        QFile keptFile(kept);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), c.contents);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(kept.toStdString()), std::string::npos) << said;
        PersistentUserDefaults reopened(path.toStdString());
        EXPECT_EQ(reopened.object("flag"), std::optional<Value>(true)) << "the new file is the one in use";
    }
}

TEST(PersistentUserDefaults, StoredValuesOfKindsNeverWrittenAreSkipped) {
    QTemporaryDir dir;
    auto path = (dir.path() + "/defaults.json").toStdString();
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"list": [1], "dict": {"a": 1}, "nothing": null, "count": 3, "name": "x"})");
    }
    PersistentUserDefaults defaults(path);
    EXPECT_FALSE(defaults.contains("list"));
    EXPECT_FALSE(defaults.contains("dict"));
    EXPECT_FALSE(defaults.contains("nothing"));
    EXPECT_EQ(defaults.object("count")->asInteger(), 3);
    EXPECT_EQ(*defaults.object("name")->asText(), "x");
}

}  // namespace
}  // namespace swisky
