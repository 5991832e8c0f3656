/*
 * Draws the options dialog's page-selector pictures at run time with QPainter. pagePicture makes a
 * transparent square pixmap of the requested size, turns on antialiasing and passes the painter to
 * one of three drawing helpers chosen by page number. Every length and pen width in the helpers is
 * a fraction of `size`, so each picture scales with the pixmap.
 */
#include "options/pagepictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace chronelle
{

namespace
{

void drawGlobe(QPainter& p, int size)
{
    // The ball fills the square except for an 8 % margin on each side: for size 48 it starts at
    // 3.84 and is 40.32 wide.
    const QRectF ball(size * 0.08, size * 0.08, size * 0.84, size * 0.84);
    // The gradient's centre sits up and to the left of the ball's centre, so the light side falls
    // top left.
    QRadialGradient sea(ball.center() - QPointF(size * 0.15, size * 0.15), size * 0.6);
    sea.setColorAt(0, QColor(120, 190, 255));
    sea.setColorAt(1, QColor(20, 80, 170));
    p.setPen(QPen(QColor(10, 40, 100), size / 24.0));
    p.setBrush(sea);
    p.drawEllipse(ball);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 240, 255), size / 32.0));
    const QPointF c = ball.center();
    const double r = ball.width() / 2;
    // Half the ball's width but its full height: an inner meridian inside the outline.
    p.drawEllipse(c, r * 0.45, r); // meridians
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y())); // equator
    const double dy = r * 0.5;
    // The parallels lie half a radius above and below the equator, and their half-length is the
    // chord's: r = 20, dy = 10 gives about 17.3, so their ends meet the outline.
    const double half = std::sqrt(r * r - dy * dy);
    p.drawLine(QPointF(c.x() - half, c.y() - dy), QPointF(c.x() + half, c.y() - dy));
    p.drawLine(QPointF(c.x() - half, c.y() + dy), QPointF(c.x() + half, c.y() + dy));
}

void drawSliders(QPainter& p, int size)
{
    // Each knob's centre as a fraction of the width, one per slider from top to bottom.
    const double knob[3] = {0.30, 0.68, 0.45};
    for (int i = 0; i < 3; ++i) {
        // Sliders at 22 %, 50 % and 78 % of the height.
        const double y = size * (0.22 + 0.28 * i);
        p.setPen(QPen(QColor(220, 220, 220), size / 14.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(size * 0.1, y), QPointF(size * 0.9, y));
        p.setPen(QPen(QColor(90, 60, 0), size / 32.0));
        p.setBrush(QColor(255, 200, 40));
        p.drawRoundedRect(
            QRectF(size * knob[i] - size * 0.08, y - size * 0.11, size * 0.16, size * 0.22),
            size * 0.04, size * 0.04);
    }
}

void drawStopwatch(QPainter& p, int size)
{
    // The face's top is at 20 % rather than centred, which leaves room above it for the crown.
    const QRectF face(size * 0.14, size * 0.2, size * 0.72, size * 0.72);
    const QPointF c = face.center();
    const double r = face.width() / 2;
    // The crown and its stem.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(c.x() - size * 0.04, size * 0.1, size * 0.08, size * 0.12));
    p.setBrush(QColor(255, 200, 40));
    p.drawRoundedRect(QRectF(c.x() - size * 0.12, size * 0.04, size * 0.24, size * 0.09),
                      size * 0.03, size * 0.03);

    QRadialGradient glass(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    glass.setColorAt(0, QColor(255, 255, 255));
    glass.setColorAt(1, QColor(200, 215, 235));
    p.setPen(QPen(QColor(255, 200, 40), size / 16.0));
    p.setBrush(glass);
    p.drawEllipse(face);

    // Marks every quarter, then the hand.
    p.setPen(QPen(QColor(10, 40, 100), size / 28.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        // Angles 0, π/2, π and 3π/2 give right, bottom, left and top in Qt's y-down coordinates;
        // each mark runs from 72 % to 88 % of the radius.
        const double a = i * M_PI / 2;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.72,
                   c + QPointF(std::cos(a), std::sin(a)) * r * 0.88);
    }
    p.setPen(QPen(QColor(200, 30, 30), size / 20.0, Qt::SolidLine, Qt::RoundCap));
    // -π/2 points up, and adding π/3 turns the hand 60° clockwise on screen.
    const double hand = -M_PI / 2 + M_PI / 3;
    p.drawLine(c, c + QPointF(std::cos(hand), std::sin(hand)) * r * 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 40, 100));
    p.drawEllipse(c, size * 0.045, size * 0.045);
}

} // namespace

QPixmap pagePicture(int page, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Any page other than 0 or 1, negative numbers included, gets the stopwatch.
    if (page == 0)
        drawGlobe(p, size);
    else if (page == 1)
        drawSliders(p, size);
    else
        drawStopwatch(p, size);
    return picture;
}

} // namespace chronelle
