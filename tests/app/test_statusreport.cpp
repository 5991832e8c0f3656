/*
 * Checks that one set of StatusFigures gives the same class and line in every printed form: the
 * plain line, the JSON object, and the three i3blocks lines with their exit code. forms_data lists
 * used and allowance seconds with the expected results. forms builds the figures with a 300-second
 * warning and checks each form against one row. formatNames checks that format names must match
 * exactly.
 */
#include "core/statusreport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace chronelle;

// The figures panels read and their three printed forms.
class TestStatusReport : public QObject
{
    Q_OBJECT
  private slots:
    void forms_data();
    void forms();
    void formatNames();
};

void TestStatusReport::forms_data()
{
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("percentage"); // -1: none
    QTest::addColumn<int>("i3blocksExit");
    // 45296 s is 12:34:56 of 72000 s (20 h), which leaves 26704 s = 7:25:04. Since 45296/72000 is
    // 62.9 %, the expected 62 is cut down, not rounded. Hours always take three digits.
    QTest::newRow("left") << qint64(45296) << qint64(72000) << "idle"
                          << "normal"
                          << "Essai Alpha: 012:34:56 utilisées sur 020:00:00, reste 007:25:04" << 62
                          << 0;
    QTest::newRow("connected") << qint64(60) << qint64(3600) << "connected"
                               << "connected"
                               << "Essai Alpha: 000:01:00 utilisées sur 001:00:00, reste "
                                  "000:59:00"
                               << 1 << 0;
    // 3400 of 3600 leaves 200 s, which is inside the 300 s warning set in forms, so the warning
    // class wins over connected.
    QTest::newRow("warning range, connected")
        << qint64(3400) << qint64(3600) << "connected"
        << "warning"
        << "Essai Alpha: 000:56:40 utilisées sur 001:00:00, reste 000:03:20" << 94 << 0;
    // Nothing is left but nothing is exceeded, so the class is still warning and 3600/3600 gives
    // 100.
    QTest::newRow("allowance just used up")
        << qint64(3600) << qint64(3600) << "idle"
        << "warning"
        << "Essai Alpha: 001:00:00 utilisées sur 001:00:00, reste 000:00:00" << 100 << 0;
    // Here the allowance is 400 s over: the line says by how much, 4000/3600 gives 111, and
    // i3blocks gets exit 33, which it treats as urgent.
    QTest::newRow("exceeded") << qint64(4000) << qint64(3600) << "connected"
                              << "exceeded"
                              << "Essai Alpha: 001:06:40 utilisées sur 001:00:00, dépassé de "
                                 "000:06:40"
                              << 111 << 33;
    // An allowance of 0 means unlimited, so there is no remaining time and no percentage key in
    // the JSON.
    QTest::newRow("unlimited") << qint64(4000) << qint64(0) << "idle"
                               << "normal"
                               << "Essai Alpha: 001:06:40 utilisées, forfait illimité" << -1 << 0;
}

void TestStatusReport::forms()
{
    QFETCH(qint64, used);
    QFETCH(qint64, allowance);
    QFETCH(QString, state);
    QFETCH(QString, kind);
    QFETCH(QString, line);
    QFETCH(int, percentage);
    QFETCH(int, i3blocksExit);
    StatusFigures figures;
    figures.connection = QStringLiteral("Essai Alpha");
    figures.state = state;
    figures.used = used;
    figures.allowance = allowance;
    figures.warning = 300;
    QCOMPARE(statusClass(figures), kind);
    QCOMPARE(statusLine(figures), line);
    // The text form is the same line followed by one line feed.
    QCOMPARE(statusOutput(figures, StatusFormat::Text), line.toUtf8() + '\n');

    const QByteArray json = statusOutput(figures, StatusFormat::Json);
    QVERIFY(json.endsWith("}\n"));
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value(QStringLiteral("class")).toString(), kind);
    // The tooltip may carry more after the line, so only its start is compared.
    QVERIFY(object.value(QStringLiteral("tooltip")).toString().startsWith(line));
    QVERIFY(!object.value(QStringLiteral("text")).toString().isEmpty());
    QCOMPARE(object.contains(QStringLiteral("percentage")), percentage >= 0);
    if (percentage >= 0)
        QCOMPARE(object.value(QStringLiteral("percentage")).toInt(), percentage);

    const QList<QByteArray> lines = statusOutput(figures, StatusFormat::I3blocks).split('\n');
    QCOMPARE(lines.size(), 4); // three lines and the last line end
    QCOMPARE(QString::fromUtf8(lines[0]), line);
    // i3blocks reads the third line as the colour, hence the leading '#'.
    QVERIFY(lines[2].startsWith('#'));
    QCOMPARE(statusExitCode(figures, StatusFormat::I3blocks), i3blocksExit);
    // Only the i3blocks form turns the class into an exit code; JSON gives 0 in every row.
    QCOMPARE(statusExitCode(figures, StatusFormat::Json), 0);
}

void TestStatusReport::formatNames()
{
    QCOMPARE(parseStatusFormat(QStringLiteral("text")), StatusFormat::Text);
    QCOMPARE(parseStatusFormat(QStringLiteral("json")), StatusFormat::Json);
    QCOMPARE(parseStatusFormat(QStringLiteral("i3blocks")), StatusFormat::I3blocks);
    // Names are matched case by case, so upper case and the empty name give no format.
    QVERIFY(!parseStatusFormat(QStringLiteral("JSON")));
    QVERIFY(!parseStatusFormat(QString()));
}

QTEST_GUILESS_MAIN(TestStatusReport)
#include "test_statusreport.moc"
