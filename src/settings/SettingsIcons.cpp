#include "settings/SettingsIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace swisky {

namespace {

std::vector<const char*> themeNames(SettingsSymbol symbol) {
    switch (symbol) {
        case SettingsSymbol::gearshape: return {"preferences-system", "emblem-system"};
        case SettingsSymbol::magnifyingglass: return {"system-search", "edit-find"};
        case SettingsSymbol::mouth: return {"face-smile"};
        case SettingsSymbol::mappin: return {"mark-location", "find-location"};
        case SettingsSymbol::wandAndStars: return {"tools-wizard", "applications-graphics"};
    }
    return {};
}

// Drawn on a 32 x 32 grid.
void drawGear(QPainter& p) {
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        double angle = M_PI * 2 * i / (teeth * 2);
        double next = M_PI * 2 * (i + 1) / (teeth * 2);
        double r = i % 2 == 0 ? 14 : 10.5;
        QPointF a(16 + r * std::cos(angle), 16 + r * std::sin(angle));
        QPointF b(16 + r * std::cos(next), 16 + r * std::sin(next));
        if (i == 0) gear.moveTo(a); else gear.lineTo(a);
        gear.lineTo(b);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(16, 16), 4.5, 4.5);
    gear.setFillRule(Qt::OddEvenFill);
    p.fillPath(gear, p.pen().color());
}

void drawMagnifier(QPainter& p) {
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    QPen thick = p.pen();
    thick.setWidthF(4);
    p.setPen(thick);
    p.drawLine(QPointF(19.5, 19.5), QPointF(27.5, 27.5));
}

void drawMouth(QPainter& p) {
    QPainterPath lips;
    lips.moveTo(3, 15);
    lips.cubicTo(9, 7, 14, 9, 16, 11);
    lips.cubicTo(18, 9, 23, 7, 29, 15);
    lips.cubicTo(23, 25, 9, 25, 3, 15);
    p.drawPath(lips);
    p.drawLine(QPointF(4, 15), QPointF(28, 15));
}

void drawPin(QPainter& p) {
    p.drawEllipse(QPointF(16, 10), 6.5, 6.5);
    p.drawLine(QPointF(16, 16.5), QPointF(16, 29));
}

void drawWand(QPainter& p) {
    QPen thick = p.pen();
    thick.setWidthF(3.5);
    p.setPen(thick);
    p.drawLine(QPointF(5, 27), QPointF(19, 13));
    QPainterPath stars;
    auto star = [&](QPointF c, double r) {
        stars.moveTo(c.x(), c.y() - r);
        stars.quadTo(c, QPointF(c.x() + r, c.y()));
        stars.quadTo(c, QPointF(c.x(), c.y() + r));
        stars.quadTo(c, QPointF(c.x() - r, c.y()));
        stars.quadTo(c, QPointF(c.x(), c.y() - r));
    };
    star(QPointF(24, 8), 6);
    star(QPointF(12, 6), 3.5);
    star(QPointF(27, 20), 3.5);
    p.fillPath(stars, thick.color());
}

QPixmap drawnPixmap(SettingsSymbol symbol, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
        case SettingsSymbol::gearshape: drawGear(p); break;
        case SettingsSymbol::magnifyingglass: drawMagnifier(p); break;
        case SettingsSymbol::mouth: drawMouth(p); break;
        case SettingsSymbol::mappin: drawPin(p); break;
        case SettingsSymbol::wandAndStars: drawWand(p); break;
    }
    return pixmap;
}

}  // namespace

QIcon drawnSettingsIcon(SettingsSymbol symbol) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) icon.addPixmap(drawnPixmap(symbol, size));
    return icon;
}

QIcon settingsTabIcon(SettingsSymbol symbol) {
    // A theme may list a picture whose format this Qt cannot read (SVG without its plug-in).
    for (const char* name : themeNames(symbol)) {
        QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
        if (!themed.isNull() && !themed.pixmap(16, 16).isNull()) return themed;
    }
    return drawnSettingsIcon(symbol);
}

}  // namespace swisky
