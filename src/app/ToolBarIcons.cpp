/*
 * Paints the tool-bar pictures with QPainter instead of loading image files. Each small draw
 * function puts one shape on the shared 32 x 32 grid, and the draw switch layers one or two of
 * them for a ToolBarIcon, so a later shape covers an earlier one. toolBarIcon then renders that
 * switch at four pixel sizes into one QIcon. addMenuBarCommand stands apart: it mirrors an
 * existing QAction as a text-only menu-bar item.
 */
#include "ToolBarIcons.h"

#include <QAction>
#include <QMenuBar>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace app {

namespace {

// Every picture is drawn on a 32 x 32 grid with the same outline width and
// palette; the badge in the lower right corner says what happens to a page.
constexpr qreal kOutline = 1.2;
const QColor kOutlineGrey(90, 90, 90);
const QColor kPaper(252, 252, 246);
const QColor kFold(215, 215, 205);
const QColor kRule(160, 170, 190);

// The outline runs from (6,3) to (19,3), cuts across to (25,9) and goes down to (25,28), and the
// fold triangle is filled over it. The loop draws rules at y = 13, 17 and 21; the next step, 25,
// passes 23.
void drawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(19, 3);
    page.lineTo(25, 9);
    page.lineTo(25, 28);
    page.lineTo(6, 28);
    page.closeSubpath();
    p.setPen(QPen(kOutlineGrey, kOutline));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(kFold);
    p.drawPolygon(QPolygonF({QPointF(19, 3), QPointF(19, 9), QPointF(25, 9)}));
    p.setPen(QPen(kRule, kOutline));
    for (int y = 13; y <= 23; y += 4) p.drawLine(QPointF(9, y), QPointF(21, y));
}

// A circle of radius 7.5 about (23,23) spans 15.5 to 30.5 on both axes, so it covers the page's
// lower-right corner; its outline is the fill colour made darker by darker(150).
void drawBadge(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour.darker(150), kOutline));
    p.setBrush(colour);
    p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
}

// Flat caps keep both strokes exactly 9 units long, from 18.5 to 27.5, inside the badge.
void drawPlus(QPainter& p) {
    drawBadge(p, QColor(46, 160, 67));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(23, 18.5), QPointF(23, 27.5));
    p.drawLine(QPointF(18.5, 23), QPointF(27.5, 23));
}

// save and restore fence the translate and rotate, so later shapes use the unrotated grid. The
// rectangles are laid along the local y axis about (20,19) and then turned by 45 degrees.
void drawPencil(QPainter& p) {
    p.save();
    p.translate(20, 19);
    p.rotate(45);
    p.setPen(QPen(QColor(120, 80, 20), 1));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(-3, -12, 6, 17));
    p.setBrush(QColor(235, 120, 120));
    p.drawRect(QRectF(-3, -14.5, 6, 3));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF({QPointF(-3, 5), QPointF(3, 5), QPointF(0, 11)}));
    p.restore();
}

// The dial of radius 5.3 inside the 7.5 badge leaves a ring 2.2 wide of badge colour, and both
// hands start at (23,23).
void drawClock(QPainter& p) {
    drawBadge(p, QColor(55, 95, 175));
    p.setPen(QPen(QColor(20, 40, 90), 0.8));
    p.setBrush(QColor(245, 245, 245));
    p.drawEllipse(QPointF(23, 23), 5.3, 5.3);
    p.setPen(QPen(QColor(20, 40, 90), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 23), QPointF(23, 19.3));
    p.drawLine(QPointF(23, 23), QPointF(25.8, 24.6));
}

// Ten points alternate between radius 7.5 and radius 3.2 in steps of pi/5 from -pi/2. For example,
// i = 0 gives the top tip (23, 14.5), and i = 1 gives an inner point 36 degrees further on.
void drawStar(QPainter& p) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 3.2 : 7.5;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(23 + r * std::cos(a), 22 + r * std::sin(a));
    }
    p.setPen(QPen(QColor(170, 120, 0), 1));
    p.setBrush(QColor(255, 205, 40));
    p.drawPolygon(star);
}

// Each stroke is drawn twice, first 6 wide and then 3.6 wide, which leaves a border 1.2 wide of
// the first colour on each side.
void drawCross(QPainter& p) {
    p.setPen(QPen(QColor(150, 20, 20), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
    p.setPen(QPen(QColor(225, 50, 45), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

// The bars stand on y = 27, so each height is 27 - top: top 8 gives a bar 19 tall, and top 17
// gives one 10 tall. The base line is drawn last, over the bars' feet.
void drawChart(QPainter& p) {
    struct Bar {
        qreal x, top;
        QColor colour;
    };
    const Bar bars[] = {{6, 17, QColor(55, 95, 175)}, {13, 8, QColor(46, 160, 67)}, {20, 13, QColor(245, 190, 40)}};
    for (const Bar& bar : bars) {
        p.setPen(QPen(bar.colour.darker(150), kOutline));
        p.setBrush(bar.colour);
        p.drawRect(QRectF(bar.x, bar.top, 6, 27 - bar.top));
    }
    p.setPen(QPen(kOutlineGrey, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 27.5), QPointF(29, 27.5));
}

// The sheet going in is drawn before the body so that the body hides its lower part, and the
// printed sheet is drawn after the body so that it lies in front. The pen is off only for the dot.
void drawPrinter(QPainter& p) {
    p.setPen(QPen(kOutlineGrey, kOutline));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 3, 14, 10)); // the sheet going in
    p.setBrush(QColor(180, 185, 195));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(QColor(46, 160, 67));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 15), 1.3, 1.3);
    p.setPen(QPen(kOutlineGrey, kOutline));
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 19, 16, 10)); // the printed sheet
    p.setPen(QPen(kRule, kOutline));
    for (qreal y : {22.5, 25.5}) p.drawLine(QPointF(11, y), QPointF(21, y));
}

// This uses the same two-pass stroke as the cross. NoBrush keeps the open path from being filled
// with whatever brush the painter holds.
void drawCheck(QPainter& p) {
    QPainterPath tick;
    tick.moveTo(5, 17);
    tick.lineTo(13, 25);
    tick.lineTo(27, 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 100, 35), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(60, 175, 75), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void drawDoor(QPainter& p) {
    p.setPen(QPen(QColor(70, 50, 30), kOutline));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(5, 3, 15, 26));
    p.setBrush(QColor(160, 105, 55));
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(14, 6), QPointF(14, 31), QPointF(5, 29)}));
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QPointF(12, 17), 1.2, 1.2);
    p.setPen(QPen(QColor(30, 90, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(17, 16), QPointF(28, 16));
    p.drawLine(QPointF(24, 12), QPointF(28, 16));
    p.drawLine(QPointF(24, 20), QPointF(28, 16));
}

void drawDisk(QPainter& p) {
    p.setPen(QPen(QColor(20, 40, 90), kOutline));
    p.setBrush(QColor(55, 95, 175));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(QRectF(8, 4, 16, 10));
    p.setBrush(QColor(180, 185, 195));
    p.drawRect(QRectF(10, 19, 12, 9));
    p.setBrush(QColor(55, 95, 175));
    p.drawRect(QRectF(18, 20.5, 2.5, 6));
}

// The arrow head is drawn after the curve, so it covers the curve's start at (9,14).
void drawUndo(QPainter& p) {
    QPainterPath arc;
    arc.moveTo(9, 14);
    arc.cubicTo(14, 6, 28, 8, 26, 19);
    arc.cubicTo(25, 25, 19, 27, 14, 26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 40, 30), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(QPen(QColor(170, 40, 30), 1));
    p.setBrush(QColor(215, 60, 45));
    p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(12, 6), QPointF(13, 17)}));
}

// A closed book with three dots on its cover: "pick from the book". Kept
// bold because the button it sits on is only as tall as a drop-down.
void drawBook(QPainter& p) {
    p.setPen(QPen(kOutlineGrey, 2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 6, 19, 23)); // page edges behind the cover
    p.setPen(QPen(QColor(20, 40, 90), 2));
    p.setBrush(QColor(55, 95, 175));
    p.drawRoundedRect(QRectF(4, 3, 19, 23), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (qreal x : {8.5, 13.5, 18.5}) p.drawEllipse(QPointF(x, 14.5), 2.2, 2.2);
}

// The page pictures draw the page first and their mark after it. A value with no case draws
// nothing and leaves the pixmap transparent.
void draw(QPainter& p, ToolBarIcon which) {
    switch (which) {
    case ToolBarIcon::Add:
        drawPage(p);
        drawPlus(p);
        break;
    case ToolBarIcon::Change:
        drawPage(p);
        drawPencil(p);
        break;
    case ToolBarIcon::Delete: drawCross(p); break;
    case ToolBarIcon::History:
        drawPage(p);
        drawClock(p);
        break;
    case ToolBarIcon::Statistics: drawChart(p); break;
    case ToolBarIcon::Print: drawPrinter(p); break;
    case ToolBarIcon::Select: drawCheck(p); break;
    case ToolBarIcon::Exit: drawDoor(p); break;
    case ToolBarIcon::Save: drawDisk(p); break;
    case ToolBarIcon::Cancel: drawUndo(p); break;
    case ToolBarIcon::Create:
        drawPage(p);
        drawStar(p);
        break;
    case ToolBarIcon::ChooseFromBook: drawBook(p); break;
    }
}

} // namespace

QIcon toolBarIcon(ToolBarIcon which) {
    // Painted at each size a tool bar or a small button asks for, rather than
    // scaled from one pixmap, so that thin lines stay crisp.
    QIcon icon;
    // The scale maps the 32-unit grid onto each pixmap, so 16 gives 0.5, 24 gives 0.75 and 48
    // gives 1.5. end() finishes painting before the pixmap is copied into the icon.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p, which);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The new item is owned by the menu bar and copies the command's text once, after which it follows
// only the enabled state. Triggering the item triggers the command, so the command's own
// connections run.
void addMenuBarCommand(QMenuBar* menuBar, QAction* command) {
    auto* item = new QAction(command->text(), menuBar);
    item->setEnabled(command->isEnabled());
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    QObject::connect(command, &QAction::enabledChanged, item, &QAction::setEnabled);
    menuBar->addAction(item);
}

} // namespace app
