#pragma once
// The About box: the product, its version and maker, links to the maker's site
// and mail address, the days of use, the licence, the feedback form and the
// system-information tool. Any key but F1 and F3 closes it.

#include "core/services.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace chronelle
{

// The description shown in the box, eleven lines ending with CR LF.
extern const QString kAproposInformations;

// "Vous utilisez ce programme depuis N jour(s)" for a first use on `first`:
// the first day and the day after both count 1; a date to come gives a negative
// count, shown as it is.
QString daysOfUseText(const QDate& first, const QDate& today);

// Programs that show the computer's hardware and system, tried in this order.
extern const QStringList kSysInfoPrograms;

class frmApropos : public QDialog
{
    Q_OBJECT
  public:
    explicit frmApropos(const Services& services, QWidget* parent = nullptr);

    // Opens the feedback form over `parent` (F3 and the second licence button);
    // none set: those do nothing.
    void setFeedbackOpener(std::function<void(QWidget*)> open) { m_openFeedback = std::move(open); }

    // Handlers, public so that tests run the same code as the mouse.
    void cmdLicence_Click(int index);
    void cmdSysInfo_Click();
    void lblJours_Click();
    void lblUrl_Click(int index);
    // The window's key handling; true when the key was used.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void StartSysInfo();

    QLabel* Image1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* txtInformations = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3[6] = {};
    QLabel* lblUrl[2] = {};
    QFrame* Line1[2] = {};
    QLabel* lblJours = nullptr;
    QPushButton* cmdLicence[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildControls();
    void Form_Load();
    void showWholeText();
    void openFeedback();
    void underlineLink(int index, bool on);
    QDate firstUseDate() const;

    Services m_services;
    std::function<void(QWidget*)> m_openFeedback;
};

} // namespace chronelle
