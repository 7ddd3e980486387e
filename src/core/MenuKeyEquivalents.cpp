#include "core/MenuKeyEquivalents.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace swisky {

namespace {

class KeyEquivalentFilter final : public QObject {
public:
    explicit KeyEquivalentFilter(QMenu& menu) : QObject(&menu), menu_(menu) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        QAction* item = itemFor(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()));
        if (!item) return false;
        QPointer<QAction> chosen = item;
        menu_.hide();
        if (chosen) chosen->trigger();
        return true;
    }

private:
    QAction* itemFor(const QKeySequence& pressed) const {
        for (QAction* action : menu_.actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() &&
                action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
                return action;
        return nullptr;
    }

    QMenu& menu_;
};

}  // namespace

void actOnKeyEquivalents(QMenu& menu) { menu.installEventFilter(new KeyEquivalentFilter(menu)); }

}  // namespace swisky
