#include "ui/appearance.h"

#include "ui/shellutils.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLocale>

#include <cmath>

namespace chronelle
{

int px(double twips)
{
    return int(std::lround(twips / 15.0));
}

QFont programFont(double pointSize, bool bold)
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString& wanted :
             {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
              QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")}) {
            if (families.contains(wanted))
                return wanted;
        }
        return QStringLiteral("Sans Serif");
    }();
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont fittingFont(QFont font, const QStringList& texts, int width, int height)
{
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

QIcon programIcon()
{
    static const QIcon icon = [] {
        QIcon themed = QIcon::fromTheme(QStringLiteral("chronelle"));
        if (!themed.isNull())
            return themed;
        // Without Qt's SVG image plugin an SVG icon draws nothing: the PNG is kept beside it.
        QIcon shipped;
        const QString svg = ResourceFolder() + QStringLiteral("chronelle.svg");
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
