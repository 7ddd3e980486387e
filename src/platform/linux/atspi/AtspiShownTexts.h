#pragma once

#include <string>
#include <unordered_map>

#include "platform/linux/atspi/AtspiNode.h"

namespace swisky {

// Each text a user sees given to one element, from the snapshot's neighbours:
// - a control that draws its text with a label inside it (GTK 4's check buttons, radio buttons and
//   tabs) takes the label's text as its name (GTK 4 names tabs "Tab" and keeps mnemonic underscores
//   in names) and the label stops showing, so the text has one Target, on the control;
// - a paragraph or label whose text lies in static texts inside it (Chromium splits text around links
//   and fields that way) stands for a group, so the pieces are the Targets, not the whole line too;
// - a label around a form field that it names (a browser's <label>) stands for a group too, and its
//   text pieces stop showing: the field is the one Target for that text;
// - static texts with nothing but white space or object markers (Chromium's line breaks between form
//   fields) stop showing;
// - a nameless cell holding nothing but cells (GTK 3's tree rows) stands for a group: its cells are
//   the Targets, not the box around them too;
// - a nameless control whose labels lie a box or two further down (GTK 4's font button) takes their
//   texts;
// - an editable combo box shows its entry's text as its value (GTK 3, GTK 4);
// - a heading, block quote or list item that holds text of its own besides its children (Firefox,
//   LibreOffice) gets that text as a static text child of its own, as Chromium gives it: such blocks
//   are passed through, and only their children are Targets;
// - the text of such a heading or block quote, and a paragraph that holds its own text, sit where the
//   text is drawn when its frame was read (missingTextFrameFields).
void settleShownTexts(std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// The element stops showing, in its own states and in its parent's list of its members' states.
void stopShowing(AtspiNode& node, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// The facts still to read of a nameless heading or block quote for its text (LibreOffice's headings
// and Firefox's block quotes hold it only behind the text interface): its interfaces, then its text.
AtspiFields missingBlockTextFields(const AtspiNode& node);

// The facts still to read for where a heading's or paragraph's own text is drawn, once the walk is
// done (whether its children hold the text decides): its text, for the text's length, then the
// text's frame. The Target then sits on the text, not on the block that spans the page.
AtspiFields missingTextFrameFields(const AtspiNode& node, std::unordered_map<AtspiRef, AtspiNode, AtspiRefHash>& nodes);

// The text with the object replacement characters (where a toolkit's text holds a link or a field)
// taken out.
std::string withoutObjectMarkers(std::string text);

// A name made of a toolkit's class name ("GtkEntry"): GTK 4 names unnamed widgets after their class.
bool isWidgetClassName(std::string_view name);

}  // namespace swisky
