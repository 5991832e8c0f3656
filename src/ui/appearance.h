#pragma once
// Fonts, sizes and the window icon shared by every window.

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QStringList>

class QColor;
class QLabel;
class QWidget;

namespace chronelle
{

// Twips to pixels at 15 twips per pixel, rounded to the nearest pixel.
int px(double twips);
// A rectangle given in twips, in pixels.
QRect twips(int left, int top, int width, int height);

// A label named `name` at `geometry`; its accessible name is its text, or the
// tooltip for a label whose text comes later.
QLabel* placedLabel(QWidget* parent, const QString& name, const QString& text,
                    const QRect& geometry, const QString& tooltip = QString());
void setTextColour(QWidget* widget, const QColor& colour);
// A tooltip that shows `text` as typed: a text holding "<" or "&" (a connection
// named "<img src=...>") is escaped inside a rich text of its own, so no markup,
// link or image is ever rendered from it, on any line.
QString plainTooltip(const QString& text);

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

} // namespace chronelle
