/*
 * Forwards the question to QFileDialog's static save dialog, whose empty result means the user
 * cancelled.
 */
#include "stats/savedialog.h"

#include <QFileDialog>

namespace chronelle
{

QString QtSaveDialog::saveFileName(QWidget* parent, const QString& caption,
                                   const QString& suggestedPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

} // namespace chronelle
