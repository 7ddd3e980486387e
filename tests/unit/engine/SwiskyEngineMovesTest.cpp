#include <gtest/gtest.h>

#include "storedsettings/Settings.h"
#include "engine/TargetMoves.h"
#include "SwiskyEngineFixture.h"

namespace swisky {
namespace {

using Move = void (SwiskyEngine::*)();

struct MoveCase {
    const char* name;
    Move move;
    std::size_t count;
    std::size_t from;
    std::optional<bool> cycling;  // absent: the same with cycling on and off
    std::optional<std::size_t> to;  // absent: nothing happens
};

constexpr std::optional<std::size_t> none = std::nullopt;
constexpr std::optional<bool> either = std::nullopt;

const std::vector<MoveCase> kMoves{
    // 10 Targets
    {"next", &SwiskyEngine::selectNextTarget, 10, 0, either, 1},
    {"next", &SwiskyEngine::selectNextTarget, 10, 8, either, 9},
    {"next past the last", &SwiskyEngine::selectNextTarget, 10, 9, false, none},
    {"next past the last, cycling", &SwiskyEngine::selectNextTarget, 10, 9, true, 0},
    {"previous", &SwiskyEngine::selectPreviousTarget, 10, 5, either, 4},
    {"previous", &SwiskyEngine::selectPreviousTarget, 10, 1, either, 0},
    {"previous before the first", &SwiskyEngine::selectPreviousTarget, 10, 0, false, none},
    {"previous before the first, cycling", &SwiskyEngine::selectPreviousTarget, 10, 0, true, 9},
    {"first", &SwiskyEngine::selectFirstTarget, 10, 7, either, 0},
    {"first from the first", &SwiskyEngine::selectFirstTarget, 10, 0, either, 0},
    {"last", &SwiskyEngine::selectLastTarget, 10, 3, either, 9},
    {"middle", &SwiskyEngine::selectMiddleTarget, 10, 0, either, 5},
    {"middle", &SwiskyEngine::selectMiddleTarget, 10, 9, either, 5},
    {"forward halfway", &SwiskyEngine::jumpForwardHalfway, 10, 0, either, 5},
    {"forward halfway", &SwiskyEngine::jumpForwardHalfway, 10, 4, either, 5},
    {"forward halfway", &SwiskyEngine::jumpForwardHalfway, 10, 5, either, 9},
    {"forward halfway never wraps", &SwiskyEngine::jumpForwardHalfway, 10, 9, true, 9},
    {"backward halfway", &SwiskyEngine::jumpBackwardHalfway, 10, 0, either, 0},
    {"backward halfway", &SwiskyEngine::jumpBackwardHalfway, 10, 5, either, 0},
    {"backward halfway", &SwiskyEngine::jumpBackwardHalfway, 10, 6, either, 5},
    {"backward halfway", &SwiskyEngine::jumpBackwardHalfway, 10, 9, true, 5},
    // 2 Targets
    {"next", &SwiskyEngine::selectNextTarget, 2, 0, either, 1},
    {"next past the last", &SwiskyEngine::selectNextTarget, 2, 1, false, none},
    {"next past the last, cycling", &SwiskyEngine::selectNextTarget, 2, 1, true, 0},
    {"previous", &SwiskyEngine::selectPreviousTarget, 2, 1, either, 0},
    {"previous before the first", &SwiskyEngine::selectPreviousTarget, 2, 0, false, none},
    {"previous before the first, cycling", &SwiskyEngine::selectPreviousTarget, 2, 0, true, 1},
    {"middle", &SwiskyEngine::selectMiddleTarget, 2, 0, either, 1},
    {"forward halfway", &SwiskyEngine::jumpForwardHalfway, 2, 0, either, 1},
    {"forward halfway at the last", &SwiskyEngine::jumpForwardHalfway, 2, 1, either, 1},
    {"backward halfway", &SwiskyEngine::jumpBackwardHalfway, 2, 1, either, 0},
    {"backward halfway at the first", &SwiskyEngine::jumpBackwardHalfway, 2, 0, either, 0},
    // 1 Target: every move but next and previous makes it primary again
    {"next", &SwiskyEngine::selectNextTarget, 1, 0, false, none},
    {"next, cycling", &SwiskyEngine::selectNextTarget, 1, 0, true, 0},
    {"previous", &SwiskyEngine::selectPreviousTarget, 1, 0, false, none},
    {"previous, cycling", &SwiskyEngine::selectPreviousTarget, 1, 0, true, 0},
    {"first", &SwiskyEngine::selectFirstTarget, 1, 0, either, 0},
    {"last", &SwiskyEngine::selectLastTarget, 1, 0, either, 0},
    {"middle", &SwiskyEngine::selectMiddleTarget, 1, 0, either, 0},
    {"forward halfway", &SwiskyEngine::jumpForwardHalfway, 1, 0, either, 0},
    {"backward halfway", &SwiskyEngine::jumpBackwardHalfway, 1, 0, either, 0},
};

class SwiskyEngineMovesTest : public testing::SwiskyEngineTest {
protected:
    // Shows `count` Targets and walks the primary Target to `from` with cycling off.
    void showWithPrimaryAt(std::size_t count, std::size_t from) {
        engine->removeTargets();
        engine->showTargets(buttons(count));
        Settings::allowCyclingThroughTargets().set(false);
        for (std::size_t i = 0; i < from; ++i) engine->selectNextTarget();
        ASSERT_EQ(primaryPosition(), from);
    }

    static std::vector<bool> onlyPrimaryAt(std::size_t count, std::size_t position) {
        std::vector<bool> flags(count, false);
        flags[position] = true;
        return flags;
    }
};

TEST_F(SwiskyEngineMovesTest, EveryMoveLandsWhereTheTableSays) {
    sim->setVoiceOver(true);
    for (const auto& c : kMoves) {
        for (bool cycling : {false, true}) {
            if (c.cycling && *c.cycling != cycling) continue;
            std::string label = std::string(c.name) + " with " + std::to_string(c.count) + " from " +
                                std::to_string(c.from) + (cycling ? " cycling" : "");
            showWithPrimaryAt(c.count, c.from);
            Settings::allowCyclingThroughTargets().set(cycling);
            auto announced = sim->announcements().size();

            (engine.get()->*c.move)();

            std::size_t landed = c.to.value_or(c.from);
            EXPECT_EQ(primaryPosition(), landed) << label;
            EXPECT_EQ(primaryFlags(), onlyPrimaryAt(c.count, landed)) << label;
            auto announcements = sim->announcements();
            ASSERT_EQ(announcements.size(), announced + (c.to ? 1 : 0)) << label;
            if (c.to) {
                EXPECT_EQ(announcements.back().text, " T" + std::to_string(*c.to) + " ") << label;
            }
        }
    }
}

TEST_F(SwiskyEngineMovesTest, MovesAnnounceNothingWithVoiceOverOff) {
    engine->showTargets(buttons(3));
    engine->selectNextTarget();
    engine->selectLastTarget();
    EXPECT_EQ(primaryPosition(), 2u);
    EXPECT_TRUE(sim->announcements().empty());
}

TEST_F(SwiskyEngineMovesTest, WithoutShownTargetsNoMoveDoesAnything) {
    using Moves = std::vector<Move>;
    Moves all{&SwiskyEngine::selectNextTarget,   &SwiskyEngine::selectPreviousTarget, &SwiskyEngine::selectFirstTarget,
              &SwiskyEngine::selectLastTarget,   &SwiskyEngine::selectMiddleTarget,   &SwiskyEngine::jumpForwardHalfway,
              &SwiskyEngine::jumpBackwardHalfway};
    sim->setVoiceOver(true);
    Settings::allowCyclingThroughTargets().set(true);
    for (Move move : all) (engine.get()->*move)();  // never shown
    EXPECT_FALSE(engine->primaryTarget());

    engine->showTargets(buttons(3));
    engine->removeTargets();  // the primary Target stays, but none is shown
    auto before = sim->announcements().size();
    for (Move move : all) (engine.get()->*move)();
    EXPECT_EQ(sim->announcements().size(), before);
    EXPECT_TRUE(engine->targets().empty());
}

TEST(TargetMovesTest, MiddleDropsTheRemainder) {
    EXPECT_EQ(TargetMoves::middle(10), 5u);
    EXPECT_EQ(TargetMoves::middle(9), 4u);
    EXPECT_EQ(TargetMoves::middle(1), 0u);
    EXPECT_EQ(TargetMoves::middleOf(0), std::nullopt);
}

}  // namespace
}  // namespace swisky
