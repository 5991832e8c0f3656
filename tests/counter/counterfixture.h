/*
 * Builds a whole counter on the fake services inside a temporary home: a connection session, a
 * controller and the window. It also writes a record file header, sets warning, journal and
 * position settings, and adds two dial-up entries. Tests call start() to build the three objects,
 * drive the window through its slots and tick(), and read the record file and captions through the
 * helpers.
 */
#pragma once
// A counter window on fakes, in a temporary home.

#include "core/connectionrecord.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "counter/frmchronelle.h"
#include "session/connectionsession.h"
#include "support/fakes.h"
#include "support/testhome.h"
#include "ui/shellutils.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace chronelle::test
{

struct CounterFixture : FakeServices {
    TestHome home;
    // Declared after home, so it is initialised only once home has been constructed.
    QString ConfigFilePath = RecordFilePath();
    std::unique_ptr<ConnectionSession> session;
    std::unique_ptr<CounterController> controller;
    std::unique_ptr<frmChronelle> window;
    int ended = 0;

    CounterFixture()
    {
        WriteFileHeader(ConfigFilePath, clock.now().date());
        // A warning of 300 seconds, which sessions report back through WarningSeconds().
        settings.values[QStringLiteral("avertissement")] = QStringLiteral("300");
        settings.values[QStringLiteral("journal")] = QStringLiteral("1");
        settings.values[QStringLiteral("haut")] = QStringLiteral("3690");
        settings.values[QStringLiteral("gauche")] = QStringLiteral("4515");
        dialup.addEntry(QStringLiteral("Démo Un"), QStringLiteral("jean"),
                        QStringLiteral("secret"));
        dialup.addEntry(QStringLiteral("Démo Deux"), QStringLiteral("marie"),
                        QStringLiteral("mdp"));
    }

    bool start()
    {
        // The window refers to the controller and the controller to the session. So they are
        // dropped window first, and only then is the session replaced, which keeps start()
        // callable again within one test.
        window.reset();
        controller.reset();
        session = std::make_unique<ConnectionSession>(services, RecordStore(ConfigFilePath));
        controller = std::make_unique<CounterController>(services, *session);
        window = std::make_unique<frmChronelle>(services, *controller);
        // Counts requests to end the program instead of quitting, so tests can read ended.
        window->setEndProgram([this] { ++ended; });
        return window->start();
    }

    QString record(const QString& entry, const QString& key) const
    {
        return ReadIniValue(ConfigFilePath, entry, key);
    }
    void setRecord(const QString& entry, const QString& key, const QString& value)
    {
        writeIniValue(entry, key, value, ConfigFilePath);
    }
    // Writes the four time keys of an entry plus a start page, so a successful dial has a page to
    // open.
    void setRecord(const QString& entry, const QString& total, const QString& used,
                   const QString& remaining,
                   const QString& reinit = QStringLiteral("01/05/2026[01]"))
    {
        setRecord(entry, QStringLiteral("temps total"), total);
        setRecord(entry, QStringLiteral("temps connecte"), used);
        setRecord(entry, QStringLiteral("temps restant"), remaining);
        setRecord(entry, QStringLiteral("reinitialisation"), reinit);
        setRecord(entry, QStringLiteral("page de démarrage"),
                  QStringLiteral("https://www.example.org/"));
    }

    // One second passes and the timer ticks.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(1);
            // The timer slot is called directly after the fake clock moves, so no real time
            // passes.
            window->Timer1_Timer();
        }
    }

    QString caption(const QLabel* label) const { return label->text(); }
    const ConnectionRecord& shown() const { return session->record(); }
    bool connectedCaption() const
    {
        // The first button reads &Déconnexion only while connected.
        return window->Bouton[0]->text() == QStringLiteral("&Déconnexion");
    }
    bool infoShown() const { return !window->txtInfo->isHidden(); }
    bool frameShown() const { return !window->Frame1->isHidden(); }
};

} // namespace chronelle::test
