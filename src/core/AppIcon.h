#pragma once

#include <QIcon>

namespace swisky {

// Swisky's application icon, drawn at every size asked for: a blue rounded square holding a white
// search field with a filled Target box, as The Input draws one over a control.
QIcon appIcon();

}  // namespace swisky
