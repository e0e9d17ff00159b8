/*
 * Draws the tool bar's command pictures in code with QPainter. toolIcon picks one drawing function
 * per Command and hands it to drawn, which renders it at 32 and 64 pixels on a shared 32-unit grid
 * with a common ink pen and gathers both pixmaps in one QIcon. The drawing functions only set
 * brushes and pens of their own and rely on the pen drawn sets first. A command without a picture
 * gets an empty icon.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace mainwindow {

namespace {

// The palette shared by the pictures: kInk is the starting outline pen, and the others fill
// shapes.
const QColor kInk(0x1f, 0x3a, 0x5f);
const QColor kBlue(0x3d, 0x7c, 0xc9);
const QColor kLight(0xd8, 0xe6, 0xf5);
const QColor kGreen(0x3f, 0x9b, 0x5a);
const QColor kAmber(0xe0, 0xa2, 0x2e);

// Draws on a 32 x 32 grid at every size the icon is asked for.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    // Two pixmaps let QIcon pick the closer size; the scale below maps the 32-unit grid, so at 64
    // pixels the factor is 2 and a point at (16, 16) lands on (32, 32).
    for (int size : {32, 64}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's contents are undefined, so it is cleared first; otherwise the corners
        // outside the shapes would not be see-through.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        // Set before each draw call on a fresh painter, so every picture starts with the same
        // rounded 1.5-unit outline, and a pen changed inside one picture never leaks into the next
        // pixmap.
        p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        draw(p);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A monitor with a blue screen, neck and foot, and a tower on its right with a green light and a
// slot line.
void computer(QPainter& p) {
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(3, 4, 22, 16), 2, 2);
    p.setBrush(kBlue);
    p.drawRect(QRectF(5.5, 6.5, 17, 11));
    p.setBrush(kLight);
    p.drawRect(QRectF(11, 20, 6, 3));
    p.drawRoundedRect(QRectF(7, 23, 14, 3), 1, 1);
    // system unit
    p.drawRoundedRect(QRectF(24, 9, 6, 19), 1, 1);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(27, 24.5), 1.1, 1.1);
    p.drawLine(QPointF(25.5, 12), QPointF(28.5, 12));
}

void component(QPainter& p) {
    // Four pins per side at 10, 14, 18 and 22, drawn first so that the chip body painted over them
    // hides their inner ends.
    for (int i = 0; i < 4; ++i) {
        const qreal at = 10 + i * 4;
        p.drawLine(QPointF(at, 3), QPointF(at, 7));
        p.drawLine(QPointF(at, 25), QPointF(at, 29));
        p.drawLine(QPointF(3, at), QPointF(7, at));
        p.drawLine(QPointF(25, at), QPointF(29, at));
    }
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
    // A thin light outline makes the blue die stand out against the dark body.
    p.setPen(QPen(kLight, 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(11, 11, 10, 10), 1, 1);
}

void network(QPainter& p) {
    // three stations on a line, joined to a hub
    p.setBrush(kLight);
    // Each station is a 6 x 5 box at (x, 3) with a drop from its bottom centre x + 3 down to the
    // bus at y 14; the bus spans 6 to 26, the first and last drops.
    for (int x : {3, 13, 23}) {
        p.drawLine(QPointF(x + 3, 8), QPointF(x + 3, 14));
        p.drawRect(QRectF(x, 3, 6, 5));
    }
    p.drawLine(QPointF(6, 14), QPointF(26, 14));
    p.drawLine(QPointF(16, 14), QPointF(16, 18));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(4, 18, 24, 9), 2, 2);
    // Pen off, so the five port lights at x 8, 12, 16, 20 and 24 are plain green dots.
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(8 + i * 4, 22.5), 1.2, 1.2);
}

void archive(QPainter& p) {
    // lighter(130) gives a colour 30 percent brighter for the body, under the darker lid.
    p.setBrush(kAmber.lighter(130));
    p.drawRect(QRectF(4, 12, 24, 16));
    p.setBrush(kAmber);
    p.drawRect(QRectF(3, 7, 26, 5));
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(12, 16, 8, 3), 1, 1);
    // a clock: the archive keeps every change with its time
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(23, 22), 6, 6);
    p.drawLine(QPointF(23, 22), QPointF(23, 18.5));
    p.drawLine(QPointF(23, 22), QPointF(25.5, 23.5));
}

void books(QPainter& p) {
    // Two pages mirrored about the spine at x 16, each a closed curve with a sagging bottom; the
    // left one is tinted, the right one white.
    QPainterPath left;
    left.moveTo(16, 8);
    left.cubicTo(12, 5, 7, 5, 3, 7);
    left.lineTo(3, 26);
    left.cubicTo(7, 24, 12, 24, 16, 27);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(16, 8);
    right.cubicTo(20, 5, 25, 5, 29, 7);
    right.lineTo(29, 26);
    right.cubicTo(25, 24, 20, 24, 16, 27);
    right.closeSubpath();
    p.setBrush(kLight);
    p.drawPath(left);
    p.setBrush(Qt::white);
    p.drawPath(right);
    p.setPen(QPen(kBlue, 1.2));
    // Four text lines per page, 3.5 units apart from y 11 to 21.5, each dropping half a unit
    // toward the spine.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 11 + i * 3.5;
        p.drawLine(QPointF(6, y), QPointF(13, y + 0.5));
        p.drawLine(QPointF(19, y + 0.5), QPointF(26, y));
    }
}

// A clipboard with a tick.
void stocktake(QPainter& p) {
    p.setBrush(kLight);
    p.drawRoundedRect(QRectF(6, 5, 20, 24), 2, 2);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(11, 3, 10, 5), 1.5, 1.5);
    p.setPen(QPen(kBlue, 1.2));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(10, 13 + i * 4), QPointF(17, 13 + i * 4));
    // A thicker green pen with round ends draws the tick over the ruled lines.
    p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(17, 21), QPointF(20.5, 25), QPointF(28, 15)}));
}

} // namespace

// A new icon is drawn on every call, since nothing is cached; any other command gives an empty
// QIcon.
QIcon toolIcon(Command command) {
    switch (command) {
    case Command::PcList: return drawn(computer);
    case Command::ComponentsMenu: return drawn(component);
    case Command::NetworkMenu: return drawn(network);
    case Command::PcArchive: return drawn(archive);
    case Command::BooksMenu: return drawn(books);
    case Command::Stocktake: return drawn(stocktake);
    default: return {};
    }
}

} // namespace mainwindow
