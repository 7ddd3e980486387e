#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace swisky {

// What a swisky URL asks of The Input.
enum class URLCommand { none, open, close, toggle };

// The command of a URL's absolute string, by prefix: "swisky://openTheInput" opens a hidden Input,
// "swisky://closeTheInput" closes a shown one, "swisky://toggleTheInput" flips it. An open URL while
// The Input is shown, a close URL while it is hidden, and any other text are `none`.
URLCommand urlCommandFor(std::string_view absoluteString, bool theInputIsVisible);

// Whether a URL names one of the three commands (by prefix, as urlCommandFor reads it); the scheme's
// case does not count.
bool namesAURLCommand(std::string_view url);

// Whether the command takes The Input's text from the URL's `with` query item (close never does).
bool urlCommandReadsWith(URLCommand command);

// The most of a `with` value that becomes The Input's text, in bytes of UTF-8: any caller on the
// session bus can send one, and each character costs layout and matching work.
inline constexpr std::size_t kMaxWithTextBytes = 1024;

// The percent-decoded value of the URL's first query item named `with`, cut to kMaxWithTextBytes
// at a character boundary; absent when the URL cannot be read, has no query, no such item, or the
// item has no "=" (and so no value).
std::optional<std::string> withQueryValue(std::string_view url);

}  // namespace swisky
