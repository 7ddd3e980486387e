#pragma once

#include <initializer_list>

#include <QVariant>

namespace swisky {

// A Collection match rule that asks for the objects having every one of the given AT-SPI states.
QVariant atspiStateMatchRule(std::initializer_list<int> states);

// Orders of Collection.GetMatches.
inline constexpr unsigned kAtspiCanonicalOrder = 1;

}  // namespace swisky
