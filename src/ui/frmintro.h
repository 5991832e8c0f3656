#pragma once
// The start-up window: refuses a second copy, writes the first-start settings,
// creates the record file and the journal, shows the name and version for two
// seconds, then hands over to the counter window.

#include "core/services.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace chronelle
{

inline const QString kVersionText = QStringLiteral("Version 1.0.0");

class frmIntro : public QWidget
{
    Q_OBJECT
  public:
    // `showCounter` opens the counter window when the start-up window closes.
    frmIntro(const Services& services, std::function<void()> showCounter,
             QWidget* parent = nullptr);

    // The load sequence. With `anotherCopyRunning` it only tells the user and
    // returns false: the program must end.
    bool load(bool anotherCopyRunning);
    // The program cannot start (the data folder cannot be used or locked): tells
    // the user why and returns false.
    bool refuse(const QString& reason);

    QLabel* lblTitre = nullptr;
    QLabel* lblVersion = nullptr;
    QTimer* Timer1 = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Timer1_Timer();
    void writeFirstStartSettings();
    void warnUnwritableFolder(QString folder);
    void warnFullFolder(QString folder);
    void setDamagedFilesAside(const QString& folder);

    Services m_services;
    std::function<void()> m_showCounter;
    quint16 m_ticks = 0;
    bool m_handedOver = false;
};

} // namespace chronelle
