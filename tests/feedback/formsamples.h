#pragma once
// The forms the document tests write: the prefilled form, a complete one and
// one full of text that could break the documents.

#include "feedback/formdocuments.h"

#include <QStringList>

namespace chronelle::test
{

inline FeedbackForm prefilledForm()
{
    return defaultFeedbackForm(QDate(2026, 4, 20));
}

// Every field filled, accents, a two-line address and a three-line remark as the
// window hands them over (line feeds).
inline FeedbackForm completeForm(const QString& note)
{
    FeedbackForm form = prefilledForm();
    form.fields[kNom] = QStringLiteral("Lefèvre");
    form.fields[kSociete] = QStringLiteral("Ébénisterie Durand");
    form.fields[kPrenom] = QStringLiteral("Hélène");
    form.fields[kAdresse] = QStringLiteral("12, allée des Châtaigniers\nBâtiment B");
    form.fields[kCodePostal] = QStringLiteral("69003");
    form.fields[kVille] = QStringLiteral("Lyon");
    form.fields[kPays] = QStringLiteral("France");
    form.fields[kMobile] = QStringLiteral("0612345678");
    form.fields[kTelephone] = QStringLiteral("0478123456");
    form.fields[kFax] = QStringLiteral("0478654321");
    form.fields[kEmail] = QStringLiteral("helene.lefevre@example.org");
    form.fields[kSiteInternet] = QStringLiteral("http://www.example.org/ebenisterie");
    form.fields[kConnu] = QStringLiteral("Autre...");
    form.fields[kAutre] = QStringLiteral("Salon");
    form.fields[kNote] = note;
    form.fields[kRemarques] =
        QStringLiteral("Très pratique.\nJe l'utilise chaque jour.\nMerci à vous !");
    return form;
}

// Quotes, markup, RTF control characters, a character beyond Latin-1 and one
// beyond the basic plane.
inline FeedbackForm hostileForm()
{
    FeedbackForm form = prefilledForm();
    form.fields[kNom] = QStringLiteral("O'Brien \"Bob\"");
    form.fields[kSociete] = QStringLiteral("3M {R&D}");
    form.fields[kPrenom] = QStringLiteral("<script>alert('x')</script>");
    form.fields[kAdresse] = QStringLiteral("C:\\dossier\\{x}\n\\par } {\\b gras}");
    form.fields[kCodePostal] = QStringLiteral("' onfocus='alert(1)");
    form.fields[kVille] = QStringLiteral("Zürich > Genève & Co");
    form.fields[kPays] = QStringLiteral("Prix: 10 € \U0001F600");
    form.fields[kEmail] = QStringLiteral("a@b.c'><b>x</b>");
    form.fields[kSiteInternet] = QStringLiteral("http://example.org/?a=1&b=\"2\"");
    form.fields[kConnu] = QStringLiteral("Presse");
    form.fields[kAutre] = QStringLiteral("\\u8364? \\'e9");
    form.fields[kNote] = QStringLiteral("10");
    form.fields[kRemarques] = QStringLiteral("</textarea><p>injecté</p>\n}}}{{\n\\\\");
    return form;
}

} // namespace chronelle::test
