// A writer killed (SIGKILL) at random moments during 200 writes of config.ini:
// after every kill the file reads whole and is the state before or after the
// write it was doing, never a torn or empty file.

#include "killsequence.h"
#include "support/testhome.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <thread>

using namespace chronelle;
using namespace chronelle::test;

class TestKillWriter : public QObject
{
    Q_OBJECT
  private slots:
    void killedWriterLeavesAWholeFile();
};

void TestKillWriter::killedWriterLeavesAWholeFile()
{
    TestHome home;
    const QString path = home.file(QStringLiteral("config.ini"));
    const QList<QByteArray> states = kill::states();
    QVERIFY(writeFile(path, states.first()));

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    int state = 0; // writes the file holds
    int kills = 0;
    int interrupted = 0; // kills that caught the writer between "ready" and its last write
    while (state < kill::kWrites) {
        QProcess writer;
        writer.start(QStringLiteral(KILLWRITER), {path, QString::number(state + 1)});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(10000));
        // Somewhere in the next few writes, whatever system call it is in.
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(4000)));
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        ++kills;

        const QList<QByteArray> said = writer.readAllStandardOutput().split('\n');
        int done = state; // the last write the writer said it finished
        for (const QByteArray& line : said)
            if (!line.isEmpty() && line != "ready")
                done = line.toInt();

        const QByteArray content = readFile(path);
        const qsizetype now = states.indexOf(content);
        QVERIFY2(now >= 0, qPrintable(QStringLiteral("kill %1: file matches no state").arg(kills)));
        QVERIFY2(now == done || now == done + 1,
                 qPrintable(QStringLiteral("kill %1: file at %2 after write %3")
                                .arg(kills)
                                .arg(now)
                                .arg(done)));
        // It parses: every record reads as the state says.
        for (int i = 1; i <= int(now); ++i) {
            const kill::Step s = kill::step(i);
            const QString value = profile::readValue(content, s.section, s.key);
            QVERIFY(!value.isEmpty());
        }
        if (now < kill::kWrites)
            ++interrupted;
        state = int(now);
    }
    qInfo("%d kills, %d during the writes", kills, interrupted);
    QVERIFY(kills >= 10);
    // Kills leave at most the writer's temporary files beside the record file.
    const QStringList names = QDir(home.dataFolder()).entryList(QDir::Files);
    for (const QString& name : names)
        QVERIFY2(name.startsWith(QStringLiteral("config.ini")), qPrintable(name));
    qInfo("%lld temporary files left", qsizetype(names.size() - 1));
}

QTEST_GUILESS_MAIN(TestKillWriter)
#include "test_killwriter.moc"
