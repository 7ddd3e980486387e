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

// Whether the command takes The Input's text from the URL's `with` query item (close never does).
bool urlCommandReadsWith(URLCommand command);

// The percent-decoded value of the URL's first query item named `with`; absent when the URL cannot
// be read, has no query, no such item, or the item has no "=" (and so no value).
std::optional<std::string> withQueryValue(std::string_view url);

}  // namespace swisky
