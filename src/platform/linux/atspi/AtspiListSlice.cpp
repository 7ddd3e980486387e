#include "platform/linux/atspi/AtspiListSlice.h"

#include <algorithm>
#include <map>

#include "platform/linux/atspi/AtspiMatchRule.h"

namespace swisky {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// Frames asked per step; a step narrows the range to about two of its gaps around the area.
constexpr int kSamples = 16;
constexpr int kMaxSteps = 4;
// Collection tree kind: the siblings that follow the object the query starts from.
constexpr unsigned kRestrictSibling = 1;

bool isUsable(const CGRect& frame) {
    return frame.size.width > 0 && frame.size.height > 0 && frame.origin.x > -(1 << 30) && frame.origin.y > -(1 << 30);
}

struct Sampled {
    AtspiRef ref;
    CGRect frame{{0, 0}, {0, 0}};
};

// The references, then the frames, of the members at these indices, a step each.
bool sample(const AtspiCallStep& step, const AtspiRef& list, const std::vector<int>& indices,
            std::map<int, Sampled>& sampled) {
    std::vector<AtspiWireCall> calls;
    for (int index : indices) calls.push_back(std::move(AtspiWireCall(list, kAccessible, "GetChildAtIndex").add(index)));
    auto replies = step(std::move(calls), AtspiCallSize::single);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        auto ref = replies[i].isError() ? AtspiRef{} : replies[i].ref();
        if (ref.isNull()) return false;
        sampled[indices[i]].ref = ref;
    }
    calls.clear();
    for (int index : indices)
        calls.push_back(std::move(AtspiWireCall(sampled[index].ref, "org.a11y.atspi.Component", "GetExtents").add(0U)));
    replies = step(std::move(calls), AtspiCallSize::single);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        auto extents = replies[i].isError() ? std::nullopt : replies[i].extents();
        if (!extents) return false;
        sampled[indices[i]].frame = *extents;
    }
    return true;
}

// The members first..last in one query: the start and the siblings after it.
std::optional<std::vector<AtspiRef>> readSlice(const AtspiCallStep& step, const AtspiRef& list, const AtspiRef& start,
                                               int count) {
    std::vector<AtspiWireCall> calls;
    calls.push_back(std::move(AtspiWireCall(list, "org.a11y.atspi.Collection", "GetMatchesFrom")
                                  .addPath(start.path)
                                  .addStateMatchRule(0)
                                  .add(static_cast<std::uint32_t>(kAtspiCanonicalOrder))
                                  .add(static_cast<std::uint32_t>(kRestrictSibling))
                                  .add(static_cast<std::int32_t>(count))
                                  .add(false)));
    auto replies = step(std::move(calls), AtspiCallSize::bulk);
    if (replies.front().isError()) return std::nullopt;
    std::vector<AtspiRef> members{start};
    auto following = replies.front().refList(static_cast<std::size_t>(count));
    members.insert(members.end(), following.begin(), following.end());
    return members;
}

}  // namespace

std::vector<int> sampleIndices(const AtspiIndexRange& range, int count) {
    std::vector<int> indices;
    if (range.size() <= 0 || count <= 0) return indices;
    if (count == 1 || range.size() == 1) return {range.first};
    for (int i = 0; i < count; ++i) {
        int index = range.first + static_cast<int>(static_cast<long long>(range.size() - 1) * i / (count - 1));
        if (indices.empty() || indices.back() != index) indices.push_back(index);
    }
    return indices;
}

std::optional<AtspiIndexRange> narrowToArea(std::vector<AtspiListSample> samples, const AtspiIndexRange& range,
                                            const CGRect& area) {
    std::erase_if(samples, [&](const AtspiListSample& s) {
        return !isUsable(s.frame) || s.index < range.first || s.index > range.last;
    });
    if (samples.size() < 2) return std::nullopt;
    std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].frame.maxY() <= samples[i - 1].frame.minY()) return std::nullopt;
    }
    AtspiIndexRange narrowed = range;
    for (const auto& s : samples) {
        if (s.frame.maxY() <= area.minY()) narrowed.first = s.index;
    }
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
        if (it->frame.minY() >= area.maxY()) narrowed.last = it->index;
    }
    if (narrowed.first > narrowed.last) return std::nullopt;
    return narrowed;
}

std::optional<std::vector<AtspiRef>> atspiListMembersWithin(const AtspiCallStep& step, const AtspiNode& list,
                                                            const CGRect& area) {
    if (list.childCount <= 0) return std::nullopt;
    AtspiIndexRange range{0, list.childCount - 1};
    std::map<int, Sampled> sampled;
    for (int narrowing = 0; narrowing < kMaxSteps && range.size() > 2 * kSamples; ++narrowing) {
        std::vector<int> indices;
        for (int index : sampleIndices(range, kSamples))
            if (!sampled.count(index)) indices.push_back(index);
        if (!sample(step, list.ref, indices, sampled)) return std::nullopt;
        std::vector<AtspiListSample> samples;
        for (const auto& [index, member] : sampled) samples.push_back({index, member.frame});
        auto narrowed = narrowToArea(std::move(samples), range, area);
        if (!narrowed) return std::nullopt;
        bool progress = narrowed->size() * 4 < range.size() * 3;
        range = *narrowed;
        if (!progress) break;
    }
    // The query starts from a member whose reference is known: the first of the range, sampled
    // unless the list was short enough to need no narrowing.
    if (!sampled.count(range.first) && !sample(step, list.ref, {range.first}, sampled)) return std::nullopt;
    int count = std::min(range.size() - 1, static_cast<int>(kMaxChildren) - 1);
    return readSlice(step, list.ref, sampled.at(range.first).ref, count);
}

}  // namespace swisky
