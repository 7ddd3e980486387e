#include <benchmark/benchmark.h>

#include <random>

#include "accessibility/AXEngine2.h"
#include "engine/SearchEngine.h"
#include "platform/Accessibility.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimDesktop.h"

namespace swisky {
namespace {

// A front window of about 10,000 nodes: nested groups holding buttons, texts, fields and check
// boxes, a quarter of the subtrees placed outside the window.
struct BigDesktop {
    std::shared_ptr<SimDesktop> sim = SimDesktop::install();
    SimNode window;
    int nodes = 1;

    BigDesktop() {
        UserDefaults::install(std::make_shared<MemoryUserDefaults>());
        sim->addScreen(CGRectMake(0, 0, 2000, 1400));
        auto app = sim->addProcess(100, "com.example.big", "Big");
        window = app.addWindow({{"AXRole", "AXWindow"}, {"AXPosition", CGPoint{0, 0}}, {"AXSize", CGSize{1600, 1200}}});
        sim->setFrontmost(100);
        sim->addWindowInfo({1, 100, CGRectMake(0, 0, 1600, 1200), 0});
        std::mt19937 random(7);
        const char* roles[] = {"AXButton", "AXStaticText", "AXTextField", "AXCheckBox", "AXMenuItem"};
        const char* words[] = {"Save", "Open", "Recent files", "Export as PDF", "Preferences", "Show sidebar"};
        for (int g = 0; nodes < 10000; ++g) {
            bool outside = g % 4 == 3;
            double x = outside ? 3000 : (g % 40) * 40;
            double y = (g / 40) * 25 % 1200;
            auto group = window.addChild({{"AXRole", "AXGroup"}, {"AXPosition", CGPoint{x, y}}, {"AXSize", CGSize{400, 300}}});
            ++nodes;
            for (int i = 0; i < 24 && nodes < 10000; ++i, ++nodes) {
                group.addChild({{"AXRole", roles[random() % 5]},
                                {"AXRoleDescription", "control"},
                                {"AXTitle", words[random() % 6]},
                                {"AXPosition", CGPoint{x + i * 16, y + i}},
                                {"AXSize", CGSize{15, 12}}});
            }
        }
    }
};

BigDesktop& desktop() {
    static BigDesktop big;
    return big;
}

void BM_WalkVisibleElements(benchmark::State& state) {
    auto& big = desktop();
    AXEngine2 engine;
    std::size_t found = 0;
    for (auto _ : state) found = engine.walkVisibleElements(big.window.element(), CGRectMake(0, 0, 1600, 1200)).size();
    state.counters["nodes"] = big.nodes;
    state.counters["elements"] = static_cast<double>(found);
}
BENCHMARK(BM_WalkVisibleElements)->Unit(benchmark::kMillisecond);

// The same backend answers the walk asks for, without Swisky's own work: the baseline to subtract.
void BM_WalkBackendReadsOnly(benchmark::State& state) {
    auto& big = desktop();
    const auto& record = AXEngine2::elementRecordAttributes();
    static const std::vector<std::string> frame{"AXPosition", "AXSize"};
    for (auto _ : state) {
        std::vector<AXUIElementRef> pending{big.window.element()};
        while (!pending.empty()) {
            auto node = pending.back();
            pending.pop_back();
            Value values, children, role, geometry;
            AXUIElementCopyMultipleAttributeValues(node, record, 0, values);
            AXUIElementCopyAttributeValue(node, "AXVisibleChildren", children);
            if (auto list = children.asList()) {
                for (const auto& child : *list) {
                    AXUIElementCopyAttributeValue(child.asElement(), "AXRole", role);
                    AXUIElementCopyMultipleAttributeValues(child.asElement(), frame, 0, geometry);
                    CGPoint origin;
                    if (auto slots = geometry.asList()) AXValueGetValue((*slots)[0], origin);
                    if (origin.x < 1600) pending.push_back(child.asElement());
                }
            }
            benchmark::DoNotOptimize(values);
        }
    }
}
BENCHMARK(BM_WalkBackendReadsOnly)->Unit(benchmark::kMillisecond);

void BM_GatherAllElements(benchmark::State& state) {
    auto& big = desktop();
    SearchEngine engine;
    std::size_t found = 0;
    for (auto _ : state) found = engine.gatherAllElements(100).size();
    state.counters["nodes"] = big.nodes;
    state.counters["elements"] = static_cast<double>(found);
}
BENCHMARK(BM_GatherAllElements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace swisky
