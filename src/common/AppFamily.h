#pragma once

namespace swisky {

// The kind of application a catalog row suggests for the text-editing engine. `auto` is a C++
// keyword, hence the trailing underscore of the first case.
enum class AppFamily { auto_, off, pgR, electron, keyMapping, nineOneOne };

}  // namespace swisky
