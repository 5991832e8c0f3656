#pragma once
// A temporary home for one test: the data folder, configuration, data and
// runtime folders all point into it, so no test touches the user's files.

#include <QString>
#include <QTemporaryDir>

namespace chronelle::test
{

class TestHome
{
  public:
    TestHome();
    QString path() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data/"); }
    QString configFolder() const { return m_dir.path() + QStringLiteral("/config"); }
    QString file(const QString& name) const { return dataFolder() + name; }

  private:
    QTemporaryDir m_dir;
};

// Reads a whole file ("" when absent).
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& content);

} // namespace chronelle::test
