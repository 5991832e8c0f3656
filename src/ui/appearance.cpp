/*
 * Helpers that every window uses to place and style its widgets. They convert twips to pixels,
 * make plain-text labels and tooltips, choose one program font once and shrink it to fit, and
 * supply the program and printer icons with drawn or file fallbacks.
 */
#include "ui/appearance.h"

#include "core/maker.h"

#include "ui/shellutils.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTextDocument>

#include <cmath>

namespace chronelle
{

int px(double twips)
{
    // Fifteen twips make one pixel, rounded half away from zero: 1440 twips give 96 pixels, and
    // 112.5 twips give 7.5, so 8.
    return int(std::lround(twips / 15.0));
}

QRect twips(int left, int top, int width, int height)
{
    // Each value is rounded on its own, so the right edge is px(left) + px(width), not px(left +
    // width).
    return QRect(px(left), px(top), px(width), px(height));
}

QLabel* placedLabel(QWidget* parent, const QString& name, const QString& text,
                    const QRect& geometry, const QString& tooltip)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // a name such as "<b>x</b>" shows as typed
    l->setObjectName(name);
    l->setGeometry(geometry);
    if (!tooltip.isEmpty())
        l->setToolTip(tooltip);
    // A label whose text is still empty takes the tooltip as its accessible name.
    l->setAccessibleName(text.isEmpty() ? tooltip : text);
    return l;
}

QString plainTooltip(const QString& text)
{
    // Any "<" or "&", on any line: a tray host may read every line as markup.
    const bool markup = text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&'));
    // convertFromPlainText escapes the text and wraps it in a paragraph, which makes it rich text.
    // A text without those characters is returned as it is.
    return markup ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

QFont programFont(double pointSize, bool bold)
{
    // untranslated-begin: font family names
    static const QString family = [] {
        // Runs once per process: the first installed face on the list wins; otherwise the generic
        // name is used, and the SansSerif style hint below leaves the choice to the font matcher.
        const QStringList families = QFontDatabase::families();
        for (const QString& wanted :
             {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
              QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")}) {
            if (families.contains(wanted))
                return wanted;
        }
        return QStringLiteral("Sans Serif");
    }();
    // untranslated-end
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont fittingFont(QFont font, const QStringList& texts, int width, int height)
{
    // Shrinks by half a point per try, for at most 40 tries, and stops at 4 points even if the
    // text still does not fit. A 10-point font that is too wide tries 9.5, then 9, and so on. A
    // height of zero or less is not checked.
    for (int step = 0; step < 40; ++step) {
        const QFontMetrics metrics(font);
        bool fits = metrics.height() <= height || height <= 0;
        for (const QString& text : texts)
            fits = fits && metrics.horizontalAdvance(text) <= width;
        if (fits || font.pointSizeF() <= 4.0)
            return font;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font;
}

namespace
{

// A printer seen from the front: the sheet going in, the body, the sheet coming out.
QPixmap drawnPrinter(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 16-unit grid scaled to the size; at size 16, the half-unit coordinates put the
    // one-unit lines on pixel centres.
    painter.scale(size / 16.0, size / 16.0);
    const QColor ink(60, 60, 60);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.5, 1.5, 7, 5));
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.5, 10.5, 7, 4));
    painter.setPen(QPen(QColor(140, 140, 140), 1));
    painter.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 160, 40));
    painter.drawEllipse(QRectF(11.5, 7.8, 1.6, 1.6));
    return pixmap;
}

} // namespace

QIcon printerIcon()
{
    QIcon themed = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!themed.isNull())
        return themed;
    QIcon drawn;
    // Without a themed icon, the drawn printer is added at four sizes, and QIcon picks the nearest
    // one.
    for (int size : {16, 24, 32, 48})
        drawn.addPixmap(drawnPrinter(size));
    return drawn;
}

QIcon programIcon()
{
    static const QIcon icon = [] {
        QIcon themed = QIcon::fromTheme(kApplicationId);
        if (!themed.isNull())
            return themed;
        // Without Qt's SVG image plugin an SVG icon draws nothing: the PNG is kept beside it.
        QIcon shipped;
        const QString svg = ResourceFolder() + QStringLiteral("chronelle.svg");
        // The SVG is added only when an image plugin reads SVG, and the PNG whenever it exists, so
        // the icon is empty when neither file is found.
        if (QFileInfo::exists(svg) && QImageReader::supportedImageFormats().contains("svg"))
            shipped.addFile(svg);
        const QString png = ResourceFolder() + QStringLiteral("chronelle.png");
        if (QFileInfo::exists(png))
            shipped.addFile(png);
        return shipped;
    }();
    return icon;
}

} // namespace chronelle
