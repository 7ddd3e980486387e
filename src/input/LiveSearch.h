#pragma once

#include <string>

namespace swisky {

class SwiskyEngineProtocol;
class TheInput;

// The text as it is searched: spaces and tabs trimmed at both ends (line breaks are kept).
std::string trimmedSearchText(const std::string& text);

// Runs on every change of The Input's text: the core's engine's elements searched for the trimmed
// text, the Targets replaced by the matches. Nothing without an engine. Main thread.
void valueDidChange(const std::string& text);

// The same search for The Input's current text on this engine, once its elements have arrived.
void reapplyCurrentSearch(SwiskyEngineProtocol& engine, const TheInput& theInput);

}  // namespace swisky
