#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiWalk.h"

namespace swisky {
namespace {

using F = AtspiField;
using NodeMap = AtspiWalk::NodeMap;

constexpr std::uint32_t kPanel = 39;
constexpr std::uint32_t kDocument = 95;
constexpr std::uint64_t kShowing = std::uint64_t{1} << atspiState::showing;

struct Object {
    std::uint32_t role = kPanel;
    std::uint64_t states = kShowing;
    CGRect frame = CGRectMake(0, 0, 100, 20);
    std::vector<AtspiRef> children;
    std::string name = "Named";
    bool silent = false;  // a stopped part of the application: every call fails
};

// An application behind the stream: answers each request from its objects, one at a time, in the
// order the test chooses, and keeps what was asked.
class FakeApplication : public AtspiRequestStream {
public:
    enum class Order { asSent, newestFirst, shuffled };
    explicit FakeApplication(Order order = Order::asSent) : order_(order) {}

    AtspiRef add(const std::optional<AtspiRef>& parent, Object object) {
        AtspiRef ref{":1.5", "/o/" + std::to_string(objects.size())};
        if (parent) objects.at(*parent).children.push_back(ref);
        objects.emplace(ref, std::move(object));
        return ref;
    }

    void start(const AtspiRequest& request, AtspiDeadline) override { queue_.push_back(request); }

    std::vector<AtspiRequest> next(AtspiDeadline) override {
        if (queue_.empty()) return {};
        std::size_t at = 0;
        if (order_ == Order::newestFirst) at = queue_.size() - 1;
        if (order_ == Order::shuffled) at = std::uniform_int_distribution<std::size_t>(0, queue_.size() - 1)(random_);
        auto request = queue_[at];
        queue_.erase(queue_.begin() + static_cast<long>(at));
        answer(request);
        answered.push_back(request);
        return {request};
    }

    bool idle() const override { return queue_.empty(); }

    // Whether a request for these fields of the object was answered, and where in the order.
    std::optional<std::size_t> answeredAt(const AtspiRef& ref, AtspiField field) const {
        for (std::size_t i = 0; i < answered.size(); ++i)
            if (answered[i].node->ref == ref && (answered[i].fields & fieldBit(field))) return i;
        return std::nullopt;
    }

    std::unordered_map<AtspiRef, Object, AtspiRefHash> objects;
    std::vector<AtspiRequest> answered;

private:
    void answer(const AtspiRequest& request) {
        auto& node = *request.node;
        const auto& object = objects.at(node.ref);
        for (int f = 0; f < static_cast<int>(F::count); ++f) {
            auto field = static_cast<AtspiField>(f);
            if (!(request.fields & fieldBit(field))) continue;
            if (object.silent) {
                node.fail(field, kAXErrorCannotComplete);
                continue;
            }
            if (field == F::role) node.role = object.role;
            if (field == F::name) node.name = object.name;
            if (field == F::states) node.states = object.states;
            if (field == F::childCount) node.childCount = static_cast<int>(object.children.size());
            if (field == F::children) node.children = object.children;
            if (field == F::extents) node.extents = object.frame;
            node.set(field);
        }
    }

    Order order_;
    std::vector<AtspiRequest> queue_;
    std::mt19937 random_{12};
};

// Runs a walk below the application's first object, as a window whose facts are known.
struct WalkRun {
    WalkRun(FakeApplication& application, const AtspiRef& window, std::optional<CGRect> area)
        : application(application) {
        auto& root = nodes[window];
        root.ref = window;
        const auto& object = application.objects.at(window);
        root.role = object.role;
        root.states = object.states;
        root.childCount = static_cast<int>(object.children.size());
        for (auto field : {F::role, F::states, F::childCount}) root.set(field);
        AtspiWalk::Context context;
        context.rules = [](const std::string&) -> const AtspiToolkitRules& { return rules; };
        context.roleNames = &roleNames;
        context.readLongList = [this](AtspiNode& list) {
            ++longLists;
            // What is shown of it: its first three members.
            const auto& all = this->application.objects.at(list.ref).children;
            list.children.assign(all.begin(), all.begin() + 3);
            list.set(F::children);
        };
        walk.emplace(std::move(context), nodes, area, application, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        walk->run({window});
    }

    std::set<std::string> paths() const {
        std::set<std::string> result;
        for (const auto& [ref, node] : nodes) result.insert(ref.path);
        return result;
    }

    FakeApplication& application;
    NodeMap nodes;
    AtspiRoleNames roleNames;
    int longLists = 0;
    std::optional<AtspiWalk> walk;
    static inline AtspiToolkitRules rules;
};

// A window with one of each case the walk decides on.
struct Page {
    explicit Page(FakeApplication& application) {
        window = application.add(std::nullopt, {atspiRole::frame, kShowing, CGRectMake(0, 0, 800, 600), {}});
        panel = application.add(window, {});
        link = application.add(panel, {.role = atspiRole::link});
        linkText = application.add(link, {.role = atspiRole::label});
        button = application.add(panel, {.role = atspiRole::pushButton});
        buttonLabel = application.add(button, {.role = atspiRole::label});
        hidden = application.add(panel, {.states = 0});
        hiddenChild = application.add(hidden, {});
        farAway = application.add(panel, {.frame = CGRectMake(0, 5000, 100, 20)});
        farChild = application.add(farAway, {});
        combo = application.add(panel, {.role = atspiRole::comboBox});
        comboMenu = application.add(combo, {.role = atspiRole::menu});
        document = application.add(panel, {.role = kDocument});
        for (int i = 0; i < 100; ++i) application.add(document, {.role = atspiRole::pushButton});
        // Members that list their ancestors again: loops in the application's tree.
        application.objects.at(buttonLabel).children.push_back(window);
        group = application.add(panel, {});
        application.objects.at(group).children.push_back(panel);
    }
    AtspiRef window, panel, link, linkText, button, buttonLabel, hidden, hiddenChild, farAway, farChild, combo, comboMenu, document, group;
};

TEST(AtspiWalk, ReadsTheSameNodesWhateverOrderTheAnswersComeIn) {
    std::set<std::string> first;
    for (auto order : {FakeApplication::Order::asSent, FakeApplication::Order::newestFirst, FakeApplication::Order::shuffled}) {
        FakeApplication application(order);
        Page page(application);
        WalkRun run(application, page.window, CGRectMake(0, 0, 800, 600));
        SCOPED_TRACE(static_cast<int>(order));

        EXPECT_EQ(run.longLists, 1) << "the long list is narrowed once, not listed whole";
        // window, panel, link, button + its label, hidden, far away, combo + its menu, document + 3 shown
        // members, group
        EXPECT_EQ(run.nodes.size(), 14U);
        EXPECT_EQ(std::count_if(application.answered.begin(), application.answered.end(),
                                [&](const AtspiRequest& r) { return r.node->ref == page.panel && (r.fields & fieldBit(F::role)); }),
                  1)
            << "the panel listed again by its member is read once";
        for (const auto& skipped : {page.hiddenChild, page.farChild, page.linkText}) EXPECT_FALSE(run.nodes.count(skipped));
        EXPECT_FALSE(run.nodes.at(page.buttonLabel).has(F::role)) << "a button's label is read for its states only";
        EXPECT_TRUE(run.nodes.at(page.buttonLabel).has(F::states));
        EXPECT_FALSE(application.answeredAt(page.buttonLabel, F::children)) << "nor walked further (the loop back)";
        EXPECT_FALSE(run.walk->detailed().count(page.hidden)) << "details only for what is showing";
        EXPECT_TRUE(run.walk->detailed().count(page.farAway));
        EXPECT_TRUE(run.walk->detailed().count(page.link));

        if (first.empty()) first = run.paths();
        EXPECT_EQ(run.paths(), first);
    }
}

TEST(AtspiWalk, AComboBoxAsksItsChosenItemOnceItsMembersAreIn) {
    for (auto order : {FakeApplication::Order::asSent, FakeApplication::Order::newestFirst}) {
        FakeApplication application(order);
        Page page(application);
        WalkRun run(application, page.window, std::nullopt);
        auto members = application.answeredAt(page.combo, F::children);
        auto chosen = application.answeredAt(page.combo, F::chosenItem);
        ASSERT_TRUE(members && chosen);
        EXPECT_LT(*members, *chosen);
    }
}

// GTK 4's editable combo box holds its entry in a box: where the toolkit lays combo boxes out so,
// their members are walked and the entry's text is asked; elsewhere (a browser's select) only the
// members' states are read.
TEST(AtspiWalk, AComboBoxsEntryInABoxIsReadWhereTheToolkitLaysItOutSo) {
    for (bool inABox : {false, true}) {
        FakeApplication application;
        auto window = application.add(std::nullopt, {atspiRole::frame, kShowing, CGRectMake(0, 0, 800, 600), {}});
        auto combo = application.add(window, {.role = atspiRole::comboBox});
        auto box = application.add(combo, {});
        auto entry = application.add(box, {.role = atspiRole::text});
        WalkRun::rules.comboBoxMembersInABox = inABox;
        WalkRun run(application, window, std::nullopt);
        WalkRun::rules = {};
        SCOPED_TRACE(inABox);

        EXPECT_EQ(run.nodes.at(box).has(F::role), inABox);
        EXPECT_EQ(run.nodes.count(entry), inABox ? 1U : 0U);
        EXPECT_EQ(application.answeredAt(entry, F::text).has_value(), inABox);
    }
}

TEST(AtspiWalk, StopsAtItsDepthAndNodeBounds) {
    {
        FakeApplication application;
        auto window = application.add(std::nullopt, {});
        auto last = window;
        for (int depth = 0; depth < 100; ++depth) last = application.add(last, {});
        WalkRun run(application, window, std::nullopt);
        EXPECT_EQ(run.nodes.size(), static_cast<std::size_t>(AtspiWalk::kMaxDepth) + 1);
    }
    {
        FakeApplication application;
        auto window = application.add(std::nullopt, {});
        for (int group = 0; group < 60; ++group) {
            auto parent = application.add(window, {});
            for (int member = 0; member < kLongList; ++member) {
                auto child = application.add(parent, {});
                application.add(child, {});
            }
        }
        WalkRun run(application, window, std::nullopt);
        EXPECT_EQ(run.nodes.size(), AtspiWalk::kMaxNodes);
    }
}

TEST(AtspiWalk, PartsThatStopAnsweringEndTheWalkThere) {
    FakeApplication application(FakeApplication::Order::shuffled);
    Page page(application);
    application.objects.at(page.panel).silent = true;
    WalkRun run(application, page.window, std::nullopt);
    EXPECT_EQ(run.paths(), (std::set<std::string>{page.window.path, page.panel.path}));
    EXPECT_TRUE(run.walk->detailed().empty());
    EXPECT_TRUE(application.idle());
}

}  // namespace
}  // namespace swisky
