#pragma once

#include <string>
#include <unordered_map>

#include "platform/linux/AtspiNode.h"

namespace swisky {

// Each text a user sees given to one element, from the snapshot's neighbours:
// - a control that draws its text with a label inside it (GTK 4's check buttons, radio buttons and
//   tabs) takes the label's text as its name (GTK 4 names tabs "Tab" and keeps mnemonic underscores
//   in names) and the label stops showing, so the text has one Target, on the control;
// - a paragraph or label whose text lies in static texts inside it (Chromium splits text around links
//   and fields that way) stands for a group, so the pieces are the Targets, not the whole line too;
// - static texts with nothing but white space or object markers (Chromium's line breaks between form
//   fields) stop showing.
void settleShownTexts(std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// The text with the object replacement characters (where a toolkit's text holds a link or a field)
// taken out.
std::string withoutObjectMarkers(std::string text);

// A name made of a toolkit's class name ("GtkEntry"): GTK 4 names unnamed widgets after their class.
bool isWidgetClassName(std::string_view name);

}  // namespace swisky
