/*
 * Walks every QLabel below root and gives it a font that fits the label's size less its frame and
 * margin on both sides, skipping empty, word-wrapped and dot-filled texts.
 */
#include "ui/labelfit.h"

#include "ui/appearance.h"

#include <QLabel>

namespace chronelle
{

void fitLabels(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (text.isEmpty() || label->wordWrap() || text.endsWith(QLatin1String("....")))
            continue;
        const int margin = 2 * label->frameWidth() + 2 * label->margin();
        label->setFont(
            fittingFont(label->font(), {text}, label->width() - margin, label->height() - margin));
    }
}

} // namespace chronelle
