#pragma once
// The real settings file and clock behind their service interfaces.

#include "core/services.h"

namespace chronelle
{

// The settings of organisation and application "Chronelle" where QSettings keeps
// them ($XDG_CONFIG_HOME/Chronelle/Chronelle.conf), in its layout, read afresh at
// every call and replaced atomically at every write (settingsfile.h).
class QtSettingsStore : public SettingsStore
{
  public:
    QString read(const QString& key) const override;
    QString readGroup(const QString& group, const QString& key) const override;
    QString fileName() const override;

  protected:
    bool storeValue(const QString& key, const QString& value) override;
    // One atomic replace of the file for all the values.
    bool storeValues(const QList<QPair<QString, QString>>& values) override;
};

// Milliseconds since the machine started, sleep included (CLOCK_BOOTTIME): a
// line that stays up while the machine sleeps is billed for that time.
qint64 bootTimeMs();

class SystemClock : public Clock
{
  public:
    SystemClock() : m_start(bootTimeMs()) {}
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return bootTimeMs() - m_start; }

  private:
    qint64 m_start;
};

} // namespace chronelle
