/*
 * Places windows on the desktop's screens. placeOnScreen chooses where a frame goes among the
 * available areas. outerFrame gives the frame to place, estimating the title bar before the window
 * is framed, and desktopAreas lists the screens' areas. MoveOnScreen and CenterOnScreen combine
 * these. MoveOnScreen also ties the window to screen changes once, marked by a property on the
 * window, so it is put back on a screen whenever an area changes or a screen is removed.
 */
#include "ui/shellutils.h"

#include "core/dialupservice.h"
#include "core/privateprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace chronelle
{

QPoint placeOnScreen(const QRect& frame, const QList<QRect>& areas)
{
    const QRect* nearest = nullptr;
    qint64 bestCover = -1;
    qint64 bestDistance = 0;
    for (const QRect& area : areas) {
        if (area.isEmpty())
            continue;
        if (area.contains(frame))
            return frame.topLeft();
        const QRect common = area.intersected(frame);
        const qint64 cover = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        const QPoint gap = frame.center() - area.center();
        const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
        // Prefers the area the frame overlaps most. Among equal overlaps, including zero for areas
        // the frame misses entirely, the area whose centre is closest by squared distance wins.
        // The products are in 64 bits so large areas cannot overflow int.
        if (!nearest || cover > bestCover || (cover == bestCover && distance < bestDistance)) {
            nearest = &area;
            bestCover = cover;
            bestDistance = distance;
        }
    }
    if (!nearest)
        return frame.topLeft();
    const QRect& area = *nearest;
    // Clamps the frame inside the area, with max applied last so a frame larger than the area
    // keeps its top-left at the area's corner. For example, with an area from 0 to 1919, a frame
    // at left 1800 and 300 wide gets min(1800, 1620) = 1620; one 2000 wide gets min(1800, -80) =
    // -80, then max(0, -80) = 0.
    const int left =
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(left, top);
}

QRect outerFrame(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // A frame that differs from the geometry means the window manager has framed the window.
    // Frameless windows, popups and tooltips have no decoration, so their geometry is already the
    // outer frame.
    if (outer != inner || (window->windowFlags() & Qt::FramelessWindowHint) ||
        window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return outer;
    // Not framed yet: a title bar above and a thin border around.
    const QStyle* style = window->style();
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int border =
        std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window) / 2);
    // The estimate keeps pos() as the top-left, adds two borders to the width, and adds the title
    // bar plus one border to the height; the border is at least one pixel.
    return QRect(window->pos(), inner.size()).adjusted(0, 0, 2 * border, title + border);
}

QList<QRect> desktopAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

namespace
{

// Brings the window back on the screens when they change while it is open.
void followScreens(QWidget* window)
{
    const char* const followed = "chronelleFollowsScreens";
    // The property marks a window that is already followed, so repeated MoveOnScreen calls do not
    // connect the handlers again.
    if (window->property(followed).toBool())
        return;
    window->setProperty(followed, true);
    const auto keep = [window] {
        const QRect frame = outerFrame(window);
        const QPoint place = placeOnScreen(frame, desktopAreas());
        // Moves only when the placement differs, so a window already wholly on a screen is left
        // where it is.
        if (place != frame.topLeft())
            window->move(place);
    };
    const auto watch = [window, keep](QScreen* screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, window, keep);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // Screens added later are watched as well; every connection is tied to the window and ends
    // with it.
    QObject::connect(qApp, &QGuiApplication::screenAdded, window, watch);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, window,
                     [keep] { QTimer::singleShot(0, keep); });
}

} // namespace

void MoveOnScreen(QWidget* window, const QPoint& wanted, const ScreenService& screen)
{
    const QRect frame(wanted, outerFrame(window).size());
    window->move(placeOnScreen(frame, screen.availableAreas()));
    followScreens(window);
}

void CenterOnScreen(QWidget* window, const ScreenService& screen)
{
    const QSize twips = screen.sizeTwips();
    const QSize outer = outerFrame(window).size();
    // Only the primary screen's size is used, at 15 twips per pixel, with its top-left at 0,0.
    // placeOnScreen then keeps the centred frame inside it, so a window larger than the screen
    // keeps its top-left at 0,0.
    const QRect primary(QPoint(0, 0), twips / 15);
    const QRect centred(
        QPoint((primary.width() - outer.width()) / 2, (primary.height() - outer.height()) / 2),
        outer);
    window->move(placeOnScreen(centred, {primary}));
}

void SetWindowTopmost(QWidget* window, bool on)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Shown again only when it was visible before, so a hidden window stays hidden.
    if (visible)
        window->show(); // changing window flags hides the window
}

} // namespace chronelle
