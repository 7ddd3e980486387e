#include "core/AppIcon.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace swisky {

namespace {

void paintIcon(QPainter& painter, const QRectF& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = rect.width() / 16.0;
    QLinearGradient sky(rect.topLeft(), rect.bottomLeft());
    sky.setColorAt(0, QColor(0x4f, 0x9c, 0xf2));
    sky.setColorAt(1, QColor(0x1d, 0x5f, 0xc8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(rect.adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2), 3.5 * unit, 3.5 * unit);

    // The search field.
    QRectF field(rect.left() + 2.5 * unit, rect.top() + 4 * unit, 11 * unit, 3.5 * unit);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(field, 1.2 * unit, 1.2 * unit);
    painter.setBrush(QColor(0x1d, 0x5f, 0xc8));
    painter.drawRect(QRectF(field.left() + 1.2 * unit, field.top() + 0.9 * unit, 0.5 * unit, 1.7 * unit));

    // A Target: a filled box over a control, and an outlined one beside it.
    painter.setBrush(QColor(0xff, 0xd6, 0x3a));
    painter.drawRoundedRect(QRectF(rect.left() + 2.5 * unit, rect.top() + 9.5 * unit, 5 * unit, 3 * unit), unit / 2,
                            unit / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xff, 0xd6, 0x3a), unit / 2));
    painter.drawRoundedRect(QRectF(rect.left() + 9 * unit, rect.top() + 9.75 * unit, 4.5 * unit, 2.5 * unit), unit / 2,
                            unit / 2);
}

class AppIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        paintIcon(*painter, QRectF(rect));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new AppIconEngine; }
};

}  // namespace

QIcon appIcon() { return QIcon(new AppIconEngine); }

}  // namespace swisky
