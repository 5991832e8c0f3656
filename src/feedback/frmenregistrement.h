#pragma once
// The voluntary feedback form: an information page to accept, then the user's
// contact details, a few optional questions and a mark, turned into an HTML,
// text or RTF document that the user shows or prints (and mails from the HTML
// page). It sends nothing by itself and changes no setting.

#include "core/services.h"
#include "feedback/formdocuments.h"

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace chronelle
{

class frmEnregistrement : public QDialog
{
    Q_OBJECT
  public:
    explicit frmEnregistrement(const Services& services, QWidget* parent = nullptr);

    // Opens the About box over `parent` (F2); none set: F2 does nothing.
    void setAboutOpener(std::function<void(QWidget*)> open) { m_openAbout = std::move(open); }

    // Handlers, public so that tests run the same code as the mouse.
    void optAcceptation_Click(int index);
    void cmdOK_Click();
    void cmdInfoSupp_Click();
    void cmdPlus_Click();
    void lblFermer_Click();
    void cmdListe_Click();
    void lstChoix_Click(int row);
    void optChoix_Click(int index);
    void cmdEnregistrement_Click();
    void cmdImprimer_Click();
    void lblMail_Click();
    void lblSite_Click();
    // The window's key handling; true when the key was used.
    bool Form_KeyDown(int key);

    void Executer(const QString& fichier, const QString& mode, bool autre_type);
    // The data folder, where the documents are written, ending with "/".
    QString chemin_app() const;
    void affichage_infos();

    // A field's text as typed (line breaks of the multi-line fields as "\n").
    QString fieldText(int index) const;
    void setFieldText(int index, const QString& text);
    // The answers and the window's fixed texts, as the documents take them.
    FeedbackForm formulaire() const;

    QPushButton* cmdQuitter = nullptr;
    QLabel* Label3 = nullptr;

    QFrame* fraInformation = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtInformations = nullptr;
    QRadioButton* optAcceptation[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdInfoSupp = nullptr;

    QFrame* fraCoordonnees = nullptr;
    QWidget* txtCoordonnees[kFieldCount] = {};
    QLabel* Label4[4] = {};
    QPushButton* cmdPlus = nullptr;
    QRadioButton* optChoix[3] = {};
    QPushButton* cmdEnregistrement = nullptr;
    QPushButton* cmdImprimer = nullptr;
    QPlainTextEdit* txtAdresseAuteur = nullptr;
    QLabel* lblMail = nullptr;
    QLabel* lblSite = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblSociete = nullptr;
    QFrame* Line1[5] = {};
    QFrame* Line2[5] = {};

    QFrame* fraSupplement = nullptr;
    QLabel* Label1_14 = nullptr;
    QLabel* lblFermer = nullptr;
    QPushButton* cmdListe = nullptr;
    QListWidget* lstChoix = nullptr;

    // Full paths of the last documents written.
    QString fichier_html, fichier_rtf, fichier_texte;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildInformationPage();
    void buildFormPage();
    void buildSupplement();
    void Form_Load();
    void fitOnScreen();
    void showOrPrint(const QString& verb);
    bool formIsEmpty() const;
    void refuseField(int index, const QString& message);
    void reportMissingFile(const QString& fichier);
    void reportUnwrittenFile(const QString& fichier);
    void openAbout();

    Services m_services;
    std::function<void(QWidget*)> m_openAbout;
    // Every control, at the form's own size; scrolled on a screen too small for it.
    QWidget* m_body = nullptr;
};

} // namespace chronelle
