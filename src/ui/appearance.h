#pragma once
// Fonts, sizes and the window icon shared by every window.

#include <QFont>
#include <QIcon>
#include <QStringList>

class QWidget;

namespace chronelle
{

// Twips to pixels at 15 twips per pixel, rounded to the nearest pixel.
int px(double twips);

// Tahoma when installed, else a sans-serif face; `pointSize` as designed.
QFont programFont(double pointSize, bool bold = false);

// The largest size not above the font's own at which every text fits `width` x
// `height` pixels whole (fallback faces are often wider than Tahoma).
QFont fittingFont(QFont font, const QStringList& texts, int width, int height);

// The program's icon, from the installed icon theme or the resource folder.
QIcon programIcon();

// The desktop's printer icon ("document-print" of the icon theme), else a
// printer drawn at the sizes a button uses.
QIcon printerIcon();

// A number as a single-precision value in the user's notation, without digit
// grouping: 3697.5 gives "3697,5" with a decimal comma.
QString singleText(double value);

} // namespace chronelle
