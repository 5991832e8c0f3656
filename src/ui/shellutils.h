#pragma once
// Window placement on the desktop's screens; the routines that open help
// pages, addresses, the journal and the connection editor are core's.

#include "core/paths.h"
#include "core/services.h"
#include "core/shellroutines.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace chronelle
{

// Where a window whose outer frame (title bar included) is `frame` opens, given
// the screens' available areas: where it is when it lies wholly on one of them,
// else moved inside the nearest one (the one it covers most, else the closest),
// its top-left corner kept on that screen when the window is larger than it.
QPoint placeOnScreen(const QRect& frame, const QList<QRect>& areas);
// The window's outer frame; before the window manager has framed a titled window,
// its title bar and borders are estimated from the style.
QRect outerFrame(const QWidget* window);
// The available areas of the desktop's screens, the primary screen first.
QList<QRect> desktopAreas();
// Moves the window's outer frame to `wanted`, or to the nearest place wholly on a
// screen; later changes of the screens bring it back on them in the same way.
void MoveOnScreen(QWidget* window, const QPoint& wanted, const ScreenService& screen);
// Centres the window (its outer frame) on the primary screen, kept wholly on it.
void CenterOnScreen(QWidget* window, const ScreenService& screen);
// Puts the window above all others (on) or back among them.
void SetWindowTopmost(QWidget* window, bool on);

} // namespace chronelle
