#pragma once

#include "platform/linux/AtspiBus.h"
#include "platform/linux/AtspiFetcher.h"

namespace swisky {

// A browser lays a document out for the accessibility bus only once a client asks for a frame in
// it, and then takes a while (more than a second on a loaded machine, in a browser just started);
// until then the document and its members have no frames. Asks the documents a window embeds for
// their frames without waiting for the answers, so that the layout runs while the caller goes on.
// Asks for every fact the gathering reads, as a browser computes each kind of fact on first
// request. One call, bounded by the deadline, plus a few unanswered calls per document. Answers how
// many documents were asked.
int promptEmbeddedLayout(AtspiBus& bus, const AtspiRef& window, AtspiDeadline deadline);

}  // namespace swisky
