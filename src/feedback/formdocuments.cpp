// untranslated-file: the feedback documents are written in French, the same for
// every user, whatever the interface's language.
#include "feedback/formdocuments.h"

#include "core/atomicfile.h"
#include "core/maker.h"
#include "core/paths.h"
#include "core/records.h"

#include <QFile>
#include <QStringList>

namespace chronelle
{

namespace
{

// The line separator of all three documents and the single line end that withCrLf writes.
const QString kCrLf = QStringLiteral("\r\n");

// The HTML page pads its labels with these entities so the input boxes line up; nbsp(3) gives
// three of them.
QString nbsp(int count)
{
    return QStringLiteral("&nbsp;").repeated(count);
}

// Zero-padded to four digits, so the year 987 is written "0987".
QString year(const QDate& date)
{
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

// The line naming the product, its version, the year and the maker.
QString signature(const FeedbackForm& form, QString (*escape)(const QString&))
{
    // The caller's escape function is applied to the upper-cased product, the version and the
    // maker's name. The year is digits only and goes in as it is.
    return escape(form.fields[kProduit].toUpper()) + QLatin1Char(' ') + escape(form.version) +
           QStringLiteral(" - (c) ") + year(form.date) + QLatin1Char(' ') + escape(form.societe);
}

// These wrappers give each escaper the plain `QString(const QString&)` shape that signature()
// takes as a function pointer.
QString htmlSignature(const QString& text)
{
    return htmlEscaped(text);
}

QString plain(const QString& text)
{
    return withCrLf(text);
}

QString rtfText(const QString& text)
{
    // rtfEscaped yields only 7-bit ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(rtfEscaped(text));
}

// `answer` is compared, exactly and case-sensitively, with `key`, the caption the window's list
// puts in the field (accents included). `value` is the ASCII value the form submits and `shown` is
// the entity-encoded caption. If no option matches, none is marked selected.
QString connuOption(const QString& answer, const QString& key, const QString& value,
                    const QString& shown)
{
    const QString selected = answer == key ? QStringLiteral(" selected") : QString();
    return QStringLiteral("<option value='") + value + QLatin1Char('\'') + selected +
           QLatin1Char('>') + shown + QStringLiteral("</option>");
}

// `path` is set before writing, so a caller can name the file in its error message even when the
// write fails.
bool writeDocument(const QString& name, const QByteArray& content, QString* path)
{
    const QString target = ProgramFolder() + name;
    if (path)
        *path = target;
    if (writeFileAtomically(target, content))
        return true;
    // Opening the previous answers instead would mislead the user.
    QFile::remove(target);
    return false;
}

} // namespace

// The product name and the "XXX" number are the values the window also puts in its read-only
// product fields.
FeedbackForm defaultFeedbackForm(const QDate& date)
{
    FeedbackForm form;
    form.fields[kProduit] = kProductName;
    form.fields[kNumero] = QStringLiteral("XXX");
    form.mail = kMakerMail;
    form.site = kMakerHomePage;
    form.societe = kMakerName;
    form.author = kMakerAuthor;
    form.version = kProgramVersion;
    form.date = date;
    return form;
}

// Each of CRLF, lone CR and lone LF becomes exactly one CRLF: "a\rb\nc\r\nd" gives
// "a\r\nb\r\nc\r\nd". The reserve is only a lower bound, because the text grows at every lone CR
// or LF.
QString withCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The LF of a CRLF pair is skipped so the pair does not become two line ends.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += kCrLf;
        } else if (c == QLatin1Char('\n')) {
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

// Line breaks are normalised first, then the five markup characters are replaced. The apostrophe
// matters because the page puts every value inside single-quoted attributes, for example "O'Neil &
// fils" becomes "O&#39;Neil &amp; fils".
QString htmlEscaped(const QString& text)
{
    QString out;
    const QString source = withCrLf(text);
    out.reserve(source.size());
    for (const QChar c : source) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Works on code points rather than UTF-16 units, so a character outside the BMP becomes one
// reference. "é" (U+00E9) stays the single byte 0xE9, while "€" (U+20AC) becomes "&#8364;". The
// page declares ISO-8859-1, so a browser reads the bytes as Latin-1 and then resolves the
// references.
QByteArray latin1WithReferences(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const QList<uint> codePoints = text.toUcs4(); // a lone surrogate becomes U+FFFD
    for (const uint cp : codePoints) {
        if (cp <= 0xFF)
            out += char(cp);
        else
            out += "&#" + QByteArray::number(cp) + ';';
    }
    return out;
}

QByteArray rtfEscaped(const QString& text)
{
    // Lower-case digits for the two-digit \'xx escapes.
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size());
    const auto hexByte = [&](uint byte) {
        out += "\\'";
        out += hex[(byte >> 4) & 0xF];
        out += hex[byte & 0xF];
    };
    // RTF's \u takes a signed 16-bit number, one per UTF-16 unit.
    const auto unicodeUnit = [&](ushort unit) {
        out += "\\u" + QByteArray::number(qint16(unit)) + '?';
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        // CR, LF and CRLF each give one \par, followed by a CRLF that only keeps the source
        // readable.
        if (u == '\r' || u == '\n') {
            if (u == '\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += "\\par\r\n";
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            hexByte(u);
        } else if (u < 0x7F) {
            out += char(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            hexByte(u);
        } else {
            unicodeUnit(u);
        }
    }
    return out;
}

// Builds the page as a list of lines. Every user field passes through htmlEscaped, and the whole
// page through latin1WithReferences. The "connu" answer is never written as text; it only chooses
// which option is preselected.
QByteArray htmlFormDocument(const FeedbackForm& form)
{
    const auto field = [&](int index) { return htmlEscaped(form.fields[size_t(index)]); };
    const QString produit = htmlEscaped(form.fields[kProduit].toUpper());
    const QString mail = htmlEscaped(form.mail);
    const QString site = htmlEscaped(form.site);
    const QString connu = form.fields[kConnu];
    // Compared below with 1 to 10 as a number; a value equal to none of them leaves every mark
    // option unselected.
    const double note = leadingNumber(form.fields[kNote]);

    QStringList l;
    l << QStringLiteral("<html>");
    l << QStringLiteral("<head>");
    l << QStringLiteral("<meta http-equiv='content-type' content='text/html; charset=ISO-8859-1'>");
    l << QStringLiteral("<title>FORMULAIRE D'ENREGISTREMENT</title>");
    l << QStringLiteral("<meta name='author' content='") + htmlEscaped(form.author) +
             QStringLiteral("'>");
    l << QStringLiteral("</head>");
    l << QStringLiteral(
        "<body bgcolor='white' text='black' link='blue' vlink='purple' alink='red'>");
    l << QStringLiteral(
        "<p><b><font size='2' face='Arial Narrow' color='white'><span "
        "style='background-color:black;'> FORMULAIRE D'ENREGISTREMENT</span></font><font "
        "size='2' face='Arial Narrow'><br></font></b><font size='1' face='Arial Narrow'>Ce ");
    l << QStringLiteral(
        "formulaire n'a aucune valeur commerciale. Vous n'avez aucune obligation de l'envoyer. ");
    l << QStringLiteral(
        "Il est simplement destin&eacute; &agrave; savoir &agrave; peu pr&egrave;s combien ");
    l << QStringLiteral(
        "de personnes utilisent ce programme et dans quelle &eacute;tendue celui-ci ");
    l << QStringLiteral(
        "est appr&eacute;ci&eacute;. Toutes les donn&eacute;es envoy&eacute;es restent ");
    l << QStringLiteral(
        "strictement confidentielles et ne sont en aucun cas sujettes &agrave; quelques ");
    l << QStringLiteral(
        "commercialisations que ce soit selon la loi de la libert&eacute; informatique ");
    l << QStringLiteral(
        "en vigueur. Alors, un petit geste, juste 2 minutes de votre temps pour remplir ");
    l << QStringLiteral("celui-ci. MERCI.</font></p>");
    // The form posts to a mailto address, with the upper-cased product in the subject, so
    // submitting hands the answers to the user's mail program.
    l << QStringLiteral("<form name='form1' method='post' action='mailto:") + mail +
             QStringLiteral("?subject=") + produit + QStringLiteral(" (Enregistrement)'>");
    l << QStringLiteral(
        "<p><font size='2' face='Haettenschweiler'><u>COORDONNEES</u><br>Societe: ");
    l << nbsp(5) +
             QStringLiteral("</font><b><font size='2' face='Arial Narrow'><input type='text' "
                            "name='societe' value='") +
             field(kSociete) +
             QStringLiteral("'><br></font></b><font size='2' face='Haettenschweiler'>Nom: ");
    l << nbsp(12) + QStringLiteral("<input type='text' name='nom' value='") + field(kNom) +
             QStringLiteral("'> ");
    l << QStringLiteral(
             "&nbsp;&nbsp;Pr&eacute;nom:&nbsp;<input type='text' name='prenom' size='22' "
             "value='") +
             field(kPrenom) + QStringLiteral("'><br>Adresse: ");
    l << QStringLiteral("&nbsp;&nbsp;<input type='text' name='adresse' size='53' value='") +
             field(kAdresse) + QStringLiteral("'><br>Code: ") + nbsp(10) +
             QStringLiteral("<input type='text' name='code' size='10' value='") +
             field(kCodePostal) + QStringLiteral("'> ");
    l << QStringLiteral("&nbsp;Ville: &nbsp;<input type='text' name='ville' size='35' value='") +
             field(kVille) + QStringLiteral("'><br>&nbsp;Pays: ");
    l << nbsp(9) + QStringLiteral("<input type='text' name='pays' size='53' value='") +
             field(kPays) + QStringLiteral("'><br>Tel: ");
    l << nbsp(14) + QStringLiteral("<input type='text' name='telephone' size='11' value='") +
             field(kTelephone) + QStringLiteral("'> ");
    l << QStringLiteral("&nbsp;Fax: &nbsp;<input type='text' name='fax' size='11' value='") +
             field(kFax) + QStringLiteral("'> &nbsp;&nbsp;Mobile: ");
    l << QStringLiteral("&nbsp;<input type='text' name='mobile' size='13' value='") +
             field(kMobile) + QStringLiteral("'><br>e-mail: ") + nbsp(9) +
             QStringLiteral("<input type='text' name='mail' size='53' value='") + field(kEmail) +
             QStringLiteral("'><br>Site ");
    l << QStringLiteral("Web: &nbsp;&nbsp;&nbsp;<input type='text' name='site' size='53' value='") +
             field(kSiteInternet) + QStringLiteral("'></font></p>");
    l << QStringLiteral("<p><font size='2' face='Haettenschweiler'><u>PRODUIT</u><br>Nom: ") +
             nbsp(11) + QStringLiteral("<input type='text' name='produit' size='30' value='") +
             field(kProduit) + QStringLiteral("'><br>Num&eacute;ro: ");
    l << QStringLiteral("&nbsp;&nbsp;&nbsp;<input type='text' name='numero' value='") +
             field(kNumero) + QStringLiteral("'></font></p>");
    l << QStringLiteral(
        "<p><font size='2' face='Haettenschweiler'><u>RENSEIGNEMENT</u>S (</font><font "
        "size='1' face='Haettenschweiler'>Merci ");
    l << QStringLiteral(
        "de remplir ces quelques petits renseignements facultatifs)</font><font size='2' "
        "face='Haettenschweiler'><br>&nbsp;Comment ");
    l << QStringLiteral(
        "avez-vous connu ce programme ? &nbsp;&nbsp;&nbsp;<select name='connu' size='1'>");
    l << connuOption(connu, QStringLiteral("Internet"), QStringLiteral("Internet"),
                     QStringLiteral("Internet"));
    l << connuOption(connu, QStringLiteral("Presse"), QStringLiteral("presse"),
                     QStringLiteral("Presse"));
    l << connuOption(connu, QStringLiteral("Collègue"), QStringLiteral("collegue"),
                     QStringLiteral("Coll&egrave;gue"));
    l << connuOption(connu, QStringLiteral("Ami"), QStringLiteral("ami"), QStringLiteral("Ami"));
    l << connuOption(connu, QStringLiteral("Autre..."), QStringLiteral("autre"),
                     QStringLiteral("Autre..."));
    // The mark list is named so that the mark reaches the maker with the form.
    l << QStringLiteral("</select> Si autre, pr&eacute;cisez: &nbsp;<input type='text' "
                        "name='autre' size='14' value='") +
             field(kAutre) +
             QStringLiteral("'><br>&nbsp;Attribuez une note sur 10 &agrave; ce programme: "
                            "&nbsp;&nbsp;&nbsp;<select name='note' size='1'>");
    // Builds the ten options 1 to 10 and marks the one equal to the entered mark, so "7"
    // preselects option 7.
    for (int k = 1; k <= 10; ++k) {
        const QString n = QString::number(k);
        const QString selected = note == k ? QStringLiteral(" selected") : QString();
        l << QStringLiteral("<option value='") + n + QLatin1Char('\'') + selected +
                 QLatin1Char('>') + n + QStringLiteral("</option>");
    }
    l << QStringLiteral("</select><br>&nbsp;Vos remarques et suggestions: ") + nbsp(27) +
             QStringLiteral("<textarea name='suggestions' rows='7' cols='31'>") +
             field(kRemarques) + QStringLiteral("</textarea><br></font></p>");
    l << QStringLiteral("<p><font size='2' face='Haettenschweiler'>Appuyez sur <input "
                        "type='submit' name='envoyer' value='Envoyer'> ");
    l << QStringLiteral("pour envoyer les donn&eacute;es<br></p>");
    l << QStringLiteral(
        "<p><font size='2' face='Haettenschweiler'>MERCI d'avoir pris un peu de temps ");
    l << QStringLiteral("pour remplir ce formulaire.</font></p>");
    l << QStringLiteral("</form>");
    l << QStringLiteral("<font size='2'>") + signature(form, htmlSignature) +
             QStringLiteral("</font> ");
    l << QStringLiteral("<br>");
    l << QStringLiteral("<font size='2'>e-mail: <a href='mailto:") + mail +
             QStringLiteral("?subject=") + produit + QStringLiteral("' title='ENVOYER UN MAIL'>") +
             mail + QStringLiteral("</a></font><br>");
    l << QStringLiteral("<font size='2'>site web: <a href='") + site +
             QStringLiteral("' target='_blank' title='VISITER LE SITE INTERNET'>") + site +
             QStringLiteral("</a></font></body>");
    l << QStringLiteral("</html>");
    // Joined without a final line end. The fixed texts already use entities, so only user text can
    // produce numeric references here.
    return latin1WithReferences(l.join(kCrLf));
}

// Builds the RTF line by line, with every user text passed through rtfEscaped (via rtfText) so the
// result is pure ASCII. Font sizes switch between \fs20 labels and \fs24 values around each field.
QByteArray rtfFormDocument(const FeedbackForm& form)
{
    const auto field = [&](int index) { return rtfText(form.fields[size_t(index)]); };
    // A company name starting with a digit or a space needs its own delimiter, or
    // the digits would extend the font size and the space would be swallowed.
    QString societe = field(kSociete);
    // Example: "3M" becomes " 3M", so the value follows \fs24 as text instead of running on as its
    // parameter.
    if (!societe.isEmpty() && (societe.at(0).isDigit() || societe.at(0) == QLatin1Char(' ')))
        societe.prepend(QLatin1Char(' '));

    QStringList l;
    l << QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier "
                        "New;}{\\f1\\fnil\\fcharset0 Courier New;}}");
    l << QStringLiteral("{\\colortbl ;\\red0\\green0\\blue0;}");
    l << QStringLiteral("\\viewkind4\\uc1\\pard\\cf1\\lang1036\\b\\f0\\fs24 FORMULAIRE "
                        "D'ENREGISTREMENT\\cf0\\b0\\f1\\par");
    l << QStringLiteral(
        "\\fs18 Ce formulaire n'a aucune valeur commerciale. Vous n'avez aucune obligation de "
        "l'envoyer. Il est simplement destin\\'e9 \\'e0 savoir \\'e0 peu pr\\'e8s combien de "
        "personnes utilisent ce programme et dans quelle \\'e9tendue ce lui-ci est "
        "appr\\'e9ci\\'e9. Toutes les donn\\'e9es envoy\\'e9es restent strictement "
        "confidentielles et ne sont en aucun cas sujettes \\'e0 quelques commercialisations que "
        "ce soit selon la loi de la libert\\'e9 informatique en vigueur. Alors, un petit geste, "
        "juste 2 minutes de votre temps pour remplir celui-ci. MERCI.\\par");
    l << QStringLiteral("\\fs20\\par");
    l << QStringLiteral("\\ul\\b COORDONNEES\\par");
    l << QStringLiteral("\\ulnone\\b0\\par");
    // Unlike the other values, no space follows \fs24 here, which is why the company name may have
    // had one prepended above.
    l << QStringLiteral("Societe: \\tab\\fs24") + societe + QStringLiteral("\\fs22\\par");
    l << QStringLiteral("\\fs20 Nom: \\tab\\fs24 ") + field(kNom) +
             QStringLiteral("\\fs20\\tab  Pr\\'e9nom:\\tab\\fs24 ") + field(kPrenom) +
             QStringLiteral("\\fs20\\par");
    l << QStringLiteral("Adresse:\\tab ") + field(kAdresse) + QStringLiteral("\\par");
    l << QStringLiteral("Code:\\tab\\fs24 ") + field(kCodePostal) +
             QStringLiteral("\\fs20\\tab Ville:\\tab\\fs24 ") + field(kVille) +
             QStringLiteral("\\par");
    l << QStringLiteral("\\fs20 Pays:\\tab\\fs24 ") + field(kPays) + QStringLiteral("\\par");
    l << QStringLiteral("\\fs20 Tel:\\tab\\fs24 ") + field(kTelephone) +
             QStringLiteral("\\fs20\\tab\\tab Fax:  \\fs24 ") + field(kFax) +
             QStringLiteral("\\fs20\\tab Mobile:   \\fs24 ") + field(kMobile) +
             QStringLiteral("\\par");
    l << QStringLiteral("\\fs20 e-mail:\\tab\\fs24 ") + field(kEmail) + QStringLiteral("\\par");
    l << QStringLiteral("\\fs20 Site Web:\\tab\\fs24 ") + field(kSiteInternet) +
             QStringLiteral("\\par");
    l << QStringLiteral("\\fs20\\par");
    l << QStringLiteral("\\ul\\b PRODUIT\\par");
    l << QStringLiteral("\\ulnone\\b0\\par");
    l << QStringLiteral("Nom:\\tab\\tab\\fs24 ") + field(kProduit) + QStringLiteral("\\fs20\\par");
    l << QStringLiteral("Num\\'e9ro:\\tab\\fs24 ") + field(kNumero) + QStringLiteral("\\fs20\\par");
    l << QStringLiteral("\\par");
    l << QStringLiteral("\\ul\\b RENSEIGNEMENTS\\ulnone\\b0  \\fs18 (Merci de remplir ces "
                        "quelques petits renseignements facultatifs)\\par");
    l << QStringLiteral("\\par");
    l << QStringLiteral("\\fs20 Comment avez-vous connu ce programme ?\\tab\\fs24 ") +
             field(kConnu) + QStringLiteral("\\fs20\\par");
    l << QStringLiteral("Si autre, pr\\'e9cisez:\\tab\\fs24 ") + field(kAutre) +
             QStringLiteral("\\fs20\\par");
    l << QStringLiteral("\\par");
    l << QStringLiteral("Attribuez une note sur 10 \\'e0 ce programme:\\tab\\fs24 ") +
             field(kNote) + QStringLiteral("\\fs20\\par");
    l << QStringLiteral("\\par");
    l << QStringLiteral("Vos remarques et suggestions:\\par");
    l << QStringLiteral("\\fs24 ") + field(kRemarques) + QStringLiteral("\\fs20\\par");
    l << QStringLiteral("\\par");
    l << QStringLiteral("\\par");
    l << QStringLiteral(
        "\\b MERCI d'avoir pris un peu de temps pour remplir ce formulaire.\\b0\\par");
    // A rule of 64 underscores separates the answers from the maker's signature block, as in the
    // plain-text document.
    l << QString(64, QLatin1Char('_')) + QStringLiteral("\\par");
    l << signature(form, rtfText) + QStringLiteral("\\par");
    l << QStringLiteral("e-mail: \\tab ") + rtfText(form.mail) + QStringLiteral("\\par");
    l << QStringLiteral("site web:\\tab ") + rtfText(form.site) + QStringLiteral("\\par");
    l << QStringLiteral("}");
    return l.join(kCrLf).toLatin1(); // every character is ASCII by now
}

// The fixed texts carry their accents directly, because the output is UTF-8. User fields only have
// their line breaks normalised, with no escaping.
QByteArray textFormDocument(const FeedbackForm& form)
{
    const auto field = [&](int index) { return withCrLf(form.fields[size_t(index)]); };
    QStringList l;
    l << QStringLiteral("FORMULAIRE D' ENREGISTREMENT");
    l << QStringLiteral("Ce formulaire n'a aucune valeur commerciale. Vous n'avez aucune "
                        "obligation de l'envoyer.");
    l << QStringLiteral("Il est simplement destiné à savoir à peu près combien de personnes "
                        "utilisent ce programme");
    l << QStringLiteral("et dans quelle étendue ce lui-ci est apprécié.");
    l << QStringLiteral("Toutes les données envoyées restent strictement confidentielles et ne "
                        "sont en aucun cas");
    l << QStringLiteral("sujettes à quelques commercialisations que ce soit selon la loi de la "
                        "liberté informatique en vigueur.");
    l << QStringLiteral(
        "Alors, un petit geste, juste 2 minutes de votre temps pour remplir celui-ci. MERCI.");
    l << QString();
    l << QStringLiteral("COORDONNEES");
    l << QString();
    l << QStringLiteral("Societe:") + field(kSociete);
    l << QStringLiteral("Nom:    ") + field(kNom) + QStringLiteral("   Prénom:") + field(kPrenom);
    l << QStringLiteral("Adresse:") + field(kAdresse);
    l << QStringLiteral("Code:   ") + field(kCodePostal) + QStringLiteral("Ville:  ") +
             field(kVille);
    l << QStringLiteral("Pays:   ") + field(kPays);
    l << QStringLiteral("Tel:    ") + field(kTelephone) + QStringLiteral("Fax: ") + field(kFax) +
             QStringLiteral("Mobile:   ") + field(kMobile);
    l << QStringLiteral("e -mail:") + field(kEmail);
    l << QStringLiteral("site web:") + field(kSiteInternet);
    l << QString();
    l << QStringLiteral("PRODUIT");
    l << QString();
    l << QStringLiteral("Nom:    ") + field(kProduit);
    l << QStringLiteral("Numéro: ") + field(kNumero);
    l << QString();
    l << QStringLiteral(
        "RENSEIGNEMENTS (Merci de remplir ces quelques petits renseignements facultatifs)");
    l << QString();
    l << QStringLiteral("Comment avez-vous connu ce programme ?  ") + field(kConnu);
    l << QStringLiteral("Si autre, précisez:") + field(kAutre);
    l << QString();
    l << QStringLiteral("Attribuez une note sur 10 à ce programme:   ") + field(kNote);
    l << QString();
    l << QStringLiteral("Vos remarques et suggestions:");
    l << field(kRemarques);
    l << QString();
    l << QStringLiteral("MERCI d 'avoir pris un peu de temps pour remplir ce formulaire.");
    l << QString(64, QLatin1Char('_'));
    l << signature(form, plain);
    l << QStringLiteral("e -mail:    ") + withCrLf(form.mail);
    l << QStringLiteral("site web:   ") + withCrLf(form.site);
    // The extra CRLF gives the last line a line end too, unlike the HTML and RTF documents.
    return (l.join(kCrLf) + kCrLf).toUtf8();
}

// Each writer builds the bytes first and then replaces its fixed file name in the program folder.
// On failure `path` still names the target file.
bool CreerFichierHtml(const FeedbackForm& form, QString* path)
{
    return writeDocument(kFormulaireHtm, htmlFormDocument(form), path);
}

bool CreerFichierRtf(const FeedbackForm& form, QString* path)
{
    return writeDocument(kFormulaireRtf, rtfFormDocument(form), path);
}

bool CreerFichierTexte(const FeedbackForm& form, QString* path)
{
    return writeDocument(kFormulaireTxt, textFormDocument(form), path);
}

} // namespace chronelle
