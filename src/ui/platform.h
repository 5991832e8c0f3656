#pragma once
// The real desktop behind the service interfaces.

#include "core/language.h"
#include "core/services.h"

namespace chronelle
{

class QtMessageBoxService : public MessageBoxService
{
  public:
    MsgAnswer show(QObject* parent, const QString& title, const QString& text, MsgIcon icon,
                   MsgButtons buttons) override;
};

class DesktopShell : public ShellService
{
  public:
    ShellResult open(const QString& target) override;
    ShellResult print(const QString& path, QObject* parent) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findProgram(const QString& name) const override;
};

class QtScreen : public ScreenService
{
  public:
    QSize sizeTwips() const override;
    QList<QRect> availableAreas() const override;
};

// Loads Qt's own French texts for standard buttons and dialogs.
void installFrenchTranslations();

// The program's texts and Qt's own in `language`: the English translation, or
// Qt's French texts (Qt's own are English already). Before any window.
void installTranslations(Language language);

} // namespace chronelle
