#pragma once
// The real desktop behind the service interfaces.

#include "services.h"

#include <QElapsedTimer>

namespace chronelle
{

class QtMessageBoxService : public MessageBoxService
{
  public:
    MsgAnswer show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon,
                   MsgButtons buttons) override;
};

class DesktopShell : public ShellService
{
  public:
    ShellResult open(const QString& target) override;
    ShellResult print(const QString& path, QWidget* parent) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findProgram(const QString& name) const override;
};

// The settings of organisation and application "Chronelle" where QSettings keeps
// them ($XDG_CONFIG_HOME/Chronelle/Chronelle.conf), in its layout, read afresh at
// every call and replaced atomically at every write (settingsfile.h).
class QtSettingsStore : public SettingsStore
{
  public:
    QString read(const QString& key) const override;
    bool write(const QString& key, const QString& value) override;
    QString readGroup(const QString& group, const QString& key) const override;
    QString fileName() const override;
};

class SystemClock : public Clock
{
  public:
    SystemClock() { m_monotonic.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_monotonic.elapsed(); }

  private:
    QElapsedTimer m_monotonic;
};

class QtScreen : public ScreenService
{
  public:
    QSize sizeTwips() const override;
    QList<QRect> availableAreas() const override;
};

// Loads Qt's own French texts for standard buttons and dialogs.
void installFrenchTranslations();

} // namespace chronelle
