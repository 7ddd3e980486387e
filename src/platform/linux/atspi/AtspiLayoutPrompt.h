#pragma once

#include <QDBusPendingCall>

#include "platform/linux/atspi/AtspiBus.h"

namespace swisky {

// A browser computes a document's frames, names and states for the accessibility bus only once a
// client asks for each kind of fact, and then takes a while (more than a second on a loaded machine,
// in a browser just started); until then the page's controls have no frames and no names. Asks the
// documents a window embeds for every kind of fact the gathering reads, without waiting for the
// answers, so that the browser works while the caller goes on. The window is asked for its documents
// at once; the documents are asked once its answer is in. Every call bounded by one call's timeout.
class AtspiLayoutPrompt {
public:
    AtspiLayoutPrompt(AtspiBus& bus, const AtspiRef& window);

    // Asks the documents if the window's answer has come, never waiting for it (a gathering must not
    // spend its time on a window that does not answer); true once done.
    bool promptIfAnswered();
    // Waits for the window's answer, then asks its documents; how many were asked.
    int promptWhenAnswered();

private:
    int prompt(const QDBusMessage& relations);

    AtspiBus& bus_;
    AtspiRef window_;
    QDBusPendingCall relations_;
    bool done_ = false;
};

}  // namespace swisky
