#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "foundation/Geometry.h"
#include "platform/linux/atspi/AtspiBus.h"
#include "platform/linux/atspi/AtspiFetcher.h"
#include "platform/linux/atspi/AtspiWire.h"
#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

// Indices first..last of a list's members, both included.
struct AtspiIndexRange {
    int first = 0;
    int last = -1;
    int size() const { return last - first + 1; }
    bool operator==(const AtspiIndexRange&) const = default;
};

// The frame of one member of a list, by its index.
struct AtspiListSample {
    int index;
    CGRect frame;
};

// Up to `count` indices spread evenly over the range, both ends included.
std::vector<int> sampleIndices(const AtspiIndexRange& range, int count);

// The part of the range whose members may meet the area, from the frames of some of them: a list
// laid out in reading order (a web page) has its members wholly above the area first, then the ones
// that meet it, then the ones wholly below. Members without a frame say nothing. Nothing when the
// samples are out of reading order (one lies wholly above the one before it) or too few have a
// frame: then the list cannot be narrowed by position.
std::optional<AtspiIndexRange> narrowToArea(std::vector<AtspiListSample> samples, const AtspiIndexRange& range,
                                            const CGRect& area);

// Sends a step's calls and waits for their replies: one per call, empty where none came in time.
using AtspiCallStep = std::function<std::vector<AtspiWireReply>(std::vector<AtspiWireCall> calls, AtspiCallSize size)>;

// The members of a long list that may lie in the area, found by the frames of a few of them and
// read in one query: the cost follows what is shown, not the list, where asking each member (or the
// toolkit, for the showing ones) visits all of them. Nothing when the list cannot be narrowed.
std::optional<std::vector<AtspiRef>> atspiListMembersWithin(const AtspiCallStep& step, const AtspiNode& list,
                                                            const CGRect& area);

}  // namespace swisky
