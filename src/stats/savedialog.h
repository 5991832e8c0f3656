#pragma once
// Asking where to save a file, behind a small interface: the window never opens
// a QFileDialog itself, so tests answer in its place.

#include <QString>

class QWidget;

namespace chronelle
{

class SaveDialogService
{
  public:
    virtual ~SaveDialogService() = default;
    // The chosen path, or "" when the user cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& caption,
                                 const QString& suggestedPath, const QString& filter) = 0;
};

// The desktop's save dialog (QFileDialog).
class QtSaveDialog : public SaveDialogService
{
  public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                         const QString& filter) override;
};

} // namespace chronelle
