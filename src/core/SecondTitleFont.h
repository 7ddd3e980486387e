#pragma once

#include <QFont>

namespace swisky {

// The bold "second-title" font of the permission panel's title and the inspector's header: one size
// for both.
inline QFont secondTitleFont(QFont base) {
    base.setPointSizeF(base.pointSizeF() * 1.4);
    base.setBold(true);
    return base;
}

}  // namespace swisky
