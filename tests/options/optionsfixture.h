#pragma once
// An options dialog on fakes, in a temporary home, over a stand-in for the
// counter window; the counter's frame is given as a value (200 x 100 pixels
// at 50, 90), apart from where the stand-in is.

#include "core/connectionrecord.h"
#include "core/privateprofile.h"
#include "core/records.h"
#include "options/frmoptions.h"
#include "support/fakes.h"
#include "support/testhome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace chronelle::test
{

struct OptionsFixture {
    TestHome home;
    FakeMessageBox messages;
    FakeShell shell;
    FakeSettings settings;
    FakeClock clock;
    FakeScreen screen;
    FakeDialup dialup;
    Services services;
    QWidget counter;
    QRect counterFrame{50, 90, 200, 100};
    QString counterSelection = QStringLiteral("Démo Un"); // the counter window's connection
    QStringList saved;                                    // connectionSaved() names, in order
    RecordStore store{RecordFilePath()};
    QString ConfigFilePath = RecordFilePath();
    std::unique_ptr<frmOptions> dialog;

    OptionsFixture()
    {
        services.messages = &messages;
        services.shell = &shell;
        services.settings = &settings;
        services.clock = &clock;
        services.screen = &screen;
        services.dialup = &dialup;
        WriteFileHeader(ConfigFilePath, clock.now().date());
        dialup.addEntry(QStringLiteral("Démo Un"), QStringLiteral("jean"),
                        QStringLiteral("secret"));
        dialup.addEntry(QStringLiteral("Démo Deux"), QStringLiteral("marie"),
                        QStringLiteral("mdp"));
        counter.setGeometry(400, 300, 120, 60);
    }

    // The dialog as the program opens it: showing the stored values.
    frmOptions& open() { return open(loadOptionsValues(settings)); }
    frmOptions& open(const OptionsValues& values)
    {
        dialog = std::make_unique<frmOptions>(services, store, counterSelection, values,
                                              counterFrame, &counter);
        QObject::connect(dialog.get(), &frmOptions::connectionSaved,
                         [this](const QString& name) { saved << name; });
        return *dialog;
    }

    QString record(const QString& entry, const QString& key) const
    {
        return ReadIniValue(ConfigFilePath, entry, key);
    }
    void setRecord(const QString& entry, const QString& key, const QString& value)
    {
        writeIniValue(entry, key, value, ConfigFilePath);
    }
    // A record as the counter window creates it, with `used` seconds used.
    void setTimes(const QString& entry, const QString& total, const QString& used)
    {
        setRecord(entry, kTempsTotal, total);
        setRecord(entry, kTempsConnecte, used);
        setRecord(entry, kTempsRestant, QStringLiteral("0"));
        setRecord(entry, kReinitialisation, QStringLiteral("01/05/2026[01]"));
        setRecord(entry, kPageDemarrage, QStringLiteral("https://www.example.org/"));
    }

    // Chooses "Défini" with the given hour and minute entries.
    void chooseTime(int hours, int minutes)
    {
        dialog->optTemps[1]->click();
        dialog->cboTemps[0]->setCurrentIndex(hours);
        dialog->cboTemps[1]->setCurrentIndex(minutes);
    }
};

} // namespace chronelle::test
