#pragma once
// The three documents of the feedback form: an HTML page whose form mails the
// answers to the maker, an RTF document and a plain-text document. Pure
// functions from the answers to the file's bytes, plus the writers that put
// them in the data folder.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>

namespace chronelle
{

// Indexes of the form's fields (`txtCoordonnees`).
enum FeedbackField {
    kNom = 0,
    kSociete = 1,
    kPrenom = 2,
    kAdresse = 3,
    kCodePostal = 4,
    kVille = 5,
    kPays = 6,
    kMobile = 7,
    kTelephone = 8,
    kFax = 9,
    kEmail = 10,
    kSiteInternet = 11,
    kProduit = 12,
    kNumero = 13,
    kConnu = 14,
    kAutre = 15,
    kNote = 16,
    kRemarques = 17,
    kFieldCount = 18
};

// What the documents are made of: the fields as typed and the window's fixed texts.
struct FeedbackForm {
    std::array<QString, kFieldCount> fields;
    QString mail;    // the maker's e-mail address (`lblMail`)
    QString site;    // the maker's web-site address (`lblSite`)
    QString societe; // the maker's name (`lblSociete`)
    QString author;  // the author named in the page's meta data
    QString version; // "major.minor.revision"
    QDate date;      // the day of writing (its year is written)
};

// A form with the maker's texts and the product fields as the window sets them.
FeedbackForm defaultFeedbackForm(const QDate& date);

// File names in the data folder.
inline const QString kFormulaireHtm = QStringLiteral("formulaire.htm");
inline const QString kFormulaireRtf = QStringLiteral("formulaire.rtf");
inline const QString kFormulaireTxt = QStringLiteral("formulaire.txt");

// ISO-8859-1 with CR LF line ends; no line end after the last line.
QByteArray htmlFormDocument(const FeedbackForm& form);
// 7-bit ASCII with CR LF line ends; no line end after the closing brace.
QByteArray rtfFormDocument(const FeedbackForm& form);
// UTF-8 with CR LF after every line.
QByteArray textFormDocument(const FeedbackForm& form);

// User text inside the HTML page: markup characters as references, line breaks as CR LF.
QString htmlEscaped(const QString& text);
// A text in ISO-8859-1; characters beyond it become "&#N;" references.
QByteArray latin1WithReferences(const QString& text);
// User text inside the RTF document, as 7-bit ASCII.
QByteArray rtfEscaped(const QString& text);
// Line breaks ("\r\n", "\r" or "\n") as CR LF.
QString withCrLf(const QString& text);

// Write the document into the data folder, replacing the old one atomically,
// and give its full path in `path`. On failure no stale document is left.
bool CreerFichierHtml(const FeedbackForm& form, QString* path);
bool CreerFichierRtf(const FeedbackForm& form, QString* path);
bool CreerFichierTexte(const FeedbackForm& form, QString* path);

} // namespace chronelle
