/*
 * Tests the three writers that turn a FeedbackForm into HTML, RTF or plain-text bytes, and the
 * CreerFichier functions that save them in the data folder. Golden rows write four sample forms in
 * every format and compare the bytes with stored files. Other tests parse the output with readHtml
 * and readRtf, to show that each answer comes back as typed and adds no tags or groups. Further
 * tests check CR LF line structure, the escaping helpers and which select options get marked.
 * Writer is a plain function pointer, so a data row can carry the writer to run.
 */
#include "documentreaders.h"
#include "feedback/formdocuments.h"
#include "formsamples.h"
#include "support/testhome.h"

#include <QDir>
#include <QtTest>

using namespace chronelle;
using namespace chronelle::test;

using Writer = QByteArray (*)(const FeedbackForm&);
// Both metatypes are needed so QTest data columns can hold a writer and a form; without them
// addColumn and QFETCH do not compile.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(chronelle::FeedbackForm)

class TestFormDocuments : public QObject
{
    Q_OBJECT
  private slots:
    void goldenDocuments_data();
    void goldenDocuments();
    void lineStructure_data();
    void lineStructure();
    void htmlReadsBackTheFields_data();
    void htmlReadsBackTheFields();
    void htmlMarkList_data();
    void htmlMarkList();
    void htmlConnuList_data();
    void htmlConnuList();
    void rtfReadsBackTheFields_data();
    void rtfReadsBackTheFields();
    void rtfCompanyDelimiter_data();
    void rtfCompanyDelimiter();
    void rtfEscapes_data();
    void rtfEscapes();
    void htmlEscapes_data();
    void htmlEscapes();
    void textDocumentLayout();
    void writersReplaceTheDocument_data();
    void writersReplaceTheDocument();
    void failedWriteLeavesNoStaleDocument();
};

namespace
{

// Splits on LF only, so every line but the last keeps its trailing CR. A document that ends in CR
// LF gives an empty last piece: "a\r\nb\r\n" becomes "a\r", "b\r" and "".
QList<QByteArray> documentLines(const QByteArray& document)
{
    return document.split('\n');
}

// A golden file that cannot be opened gives an empty array, so the comparison that follows fails
// with a diff instead of the test stopping here.
QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(GOLDEN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Returns the first element with this tag and this name attribute, or nullptr when there is none.
// The pointer points into elements, so that list must outlive it.
const HtmlElement* elementNamed(const QList<HtmlElement>& elements, const QString& tag,
                                const QString& name)
{
    for (const HtmlElement& e : elements)
        if (e.name == tag && e.attributes.value(QStringLiteral("name")) == name)
            return &e;
    return nullptr;
}

// The options of the select named `name` that carry "selected", by value.
QStringList selectedOptions(const QList<HtmlElement>& elements, const QString& name)
{
    // A select with another name sets inside back to false, so options are only collected under
    // the select asked for. An option counts as chosen when it has a "selected" attribute at all,
    // whatever its value.
    QStringList selected;
    bool inside = false;
    for (const HtmlElement& e : elements) {
        if (e.name == QLatin1String("select"))
            inside = e.attributes.value(QStringLiteral("name")) == name;
        else if (e.name == QLatin1String("/select"))
            inside = false;
        else if (inside && e.name == QLatin1String("option") &&
                 e.attributes.contains(QStringLiteral("selected")))
            selected << e.attributes.value(QStringLiteral("value"));
    }
    return selected;
}

// Expected field values go through withCrLf, the same conversion the documents apply to line
// breaks, so multi-line answers compare equal to what the reader returns.
QString crLf(const QString& text)
{
    return withCrLf(text);
}

} // namespace

void TestFormDocuments::goldenDocuments_data()
{
    QTest::addColumn<FeedbackForm>("form");
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("file");
    // Four forms times three formats give twelve rows. Each row is named after its golden file,
    // for example "hostile.rtf".
    const QList<QPair<QString, FeedbackForm>> forms = {{"prefilled", prefilledForm()},
                                                       {"complete-7", completeForm("7")},
                                                       {"complete-10", completeForm("10")},
                                                       {"hostile", hostileForm()}};
    for (const auto& [name, form] : forms) {
        QTest::newRow(qPrintable(name + ".htm")) << form << &htmlFormDocument << name + ".htm";
        QTest::newRow(qPrintable(name + ".rtf")) << form << &rtfFormDocument << name + ".rtf";
        QTest::newRow(qPrintable(name + ".txt")) << form << &textFormDocument << name + ".txt";
    }
}

void TestFormDocuments::goldenDocuments()
{
    QFETCH(FeedbackForm, form);
    QFETCH(Writer, writer);
    QFETCH(QString, file);
    const QByteArray written = writer(form);
    // With CHRONELLE_UPDATE_GOLDEN set, the golden file is overwritten with the current output
    // before the comparison. That comparison then passes by construction, so the changed files
    // must be checked by hand.
    if (qEnvironmentVariableIsSet("CHRONELLE_UPDATE_GOLDEN")) {
        QFile out(QStringLiteral(GOLDEN_DIR "/") + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(written);
    }
    QCOMPARE(written, golden(file));
}

void TestFormDocuments::lineStructure_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("last");
    // Counts are for the prefilled form. The HTML and RTF documents end on their last line with no
    // line break after it. The text document ends with CR LF, so the split gives an empty last
    // piece.
    QTest::newRow("html") << &htmlFormDocument << 60 << QByteArray("</html>");
    QTest::newRow("rtf") << &rtfFormDocument << 38 << QByteArray("}");
    QTest::newRow("text") << &textFormDocument << 40 << QByteArray(); // ends with CR LF
}

void TestFormDocuments::lineStructure()
{
    QFETCH(Writer, writer);
    QFETCH(int, lines);
    QFETCH(QByteArray, last);
    const QByteArray document = writer(prefilledForm());
    const QList<QByteArray> split = documentLines(document);
    QCOMPARE(split.size(), lines);
    QCOMPARE(split.last(), last);
    for (qsizetype i = 0; i + 1 < split.size(); ++i)
        QVERIFY2(split[i].endsWith('\r'), qPrintable(QStringLiteral("line %1").arg(i + 1)));
    QCOMPARE(document.count('\r'), document.count('\n'));
}

void TestFormDocuments::htmlReadsBackTheFields_data()
{
    QTest::addColumn<FeedbackForm>("form");
    QTest::newRow("prefilled") << prefilledForm();
    QTest::newRow("complete") << completeForm("7");
    QTest::newRow("hostile") << hostileForm();
}

void TestFormDocuments::htmlReadsBackTheFields()
{
    QFETCH(FeedbackForm, form);
    // The prefilled form is the baseline. When the tag names and attribute order match it, hostile
    // values stayed inside attribute values and text and opened no tags.
    const QList<HtmlElement> baseline = readHtml(htmlFormDocument(prefilledForm()));
    const QList<HtmlElement> elements = readHtml(htmlFormDocument(form));

    // The same tags with the same attributes: the answers added no markup.
    QCOMPARE(elements.size(), baseline.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        QCOMPARE(elements[i].name, baseline[i].name);
        QStringList attributes = elements[i].attributeOrder;
        // Answers for the note and connu fields add "selected" to options, so only that attribute
        // may differ from the baseline.
        attributes.removeAll(QStringLiteral("selected")); // the answers choose options
        QCOMPARE(attributes, baseline[i].attributeOrder);
    }

    // Maps each HTML input name to its field index. The fixed product and number fields are
    // included, so their prefilled values are checked too.
    const QList<QPair<QString, int>> inputs = {
        {"societe", kSociete}, {"nom", kNom},       {"prenom", kPrenom}, {"adresse", kAdresse},
        {"code", kCodePostal}, {"ville", kVille},   {"pays", kPays},     {"telephone", kTelephone},
        {"fax", kFax},         {"mobile", kMobile}, {"mail", kEmail},    {"site", kSiteInternet},
        {"produit", kProduit}, {"numero", kNumero}, {"autre", kAutre}};
    for (const auto& [name, index] : inputs) {
        const HtmlElement* input = elementNamed(elements, QStringLiteral("input"), name);
        QVERIFY2(input, qPrintable(name));
        QCOMPARE(input->attributes.value(QStringLiteral("value")),
                 crLf(form.fields[size_t(index)]));
    }
    const HtmlElement* remarks =
        elementNamed(elements, QStringLiteral("textarea"), QStringLiteral("suggestions"));
    QVERIFY(remarks);
    QCOMPARE(remarks->text, crLf(form.fields[kRemarques]));

    // When there is more than one form element, the last one is checked.
    const HtmlElement* action = nullptr;
    for (const HtmlElement& e : elements)
        if (e.name == QLatin1String("form"))
            action = &e;
    QVERIFY(action);
    QCOMPARE(action->attributes.value(QStringLiteral("action")),
             QStringLiteral("mailto:chronelle@trevalde.fr?subject=CHRONELLE (Enregistrement)"));
}

void TestFormDocuments::htmlMarkList_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("selected");
    // Only the marks 1 to 10 select an option. "07" selects the option "7", so a leading zero is
    // dropped. "0", "11", "99" and an empty mark select nothing.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("0") << "0" << QStringList();
    QTest::newRow("1") << "1" << QStringList{"1"};
    QTest::newRow("07") << "07" << QStringList{"7"};
    QTest::newRow("10") << "10" << QStringList{"10"};
    QTest::newRow("11") << "11" << QStringList();
    QTest::newRow("99") << "99" << QStringList();
}

void TestFormDocuments::htmlMarkList()
{
    QFETCH(QString, note);
    QFETCH(QStringList, selected);
    FeedbackForm form = prefilledForm();
    form.fields[kNote] = note;
    QCOMPARE(selectedOptions(readHtml(htmlFormDocument(form)), QStringLiteral("note")), selected);
}

void TestFormDocuments::htmlConnuList_data()
{
    QTest::addColumn<QString>("connu");
    QTest::addColumn<QStringList>("selected");
    // The answer maps to a lower-case option value without accents. The match is case-sensitive,
    // so "presse" selects nothing.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("Internet") << "Internet" << QStringList{"Internet"};
    QTest::newRow("Presse") << "Presse" << QStringList{"presse"};
    QTest::newRow("Collègue") << "Collègue" << QStringList{"collegue"};
    QTest::newRow("Ami") << "Ami" << QStringList{"ami"};
    QTest::newRow("Autre...") << "Autre..." << QStringList{"autre"};
    QTest::newRow("other case") << "presse" << QStringList();
}

void TestFormDocuments::htmlConnuList()
{
    QFETCH(QString, connu);
    QFETCH(QStringList, selected);
    FeedbackForm form = prefilledForm();
    form.fields[kConnu] = connu;
    QCOMPARE(selectedOptions(readHtml(htmlFormDocument(form)), QStringLiteral("connu")), selected);
}

void TestFormDocuments::rtfReadsBackTheFields_data()
{
    QTest::addColumn<FeedbackForm>("form");
    QTest::newRow("prefilled") << prefilledForm();
    QTest::newRow("complete") << completeForm("10");
    QTest::newRow("hostile") << hostileForm();
}

void TestFormDocuments::rtfReadsBackTheFields()
{
    QFETCH(FeedbackForm, form);
    // The document must be balanced and pure 7-bit before its visible text is searched.
    const RtfReading reading = readRtf(rtfFormDocument(form));
    QVERIFY(reading.balanced);
    QVERIFY(reading.ascii);
    // readRtf gives every \par as "\n", so expected values have any CR LF turned into LF first.
    const auto f = [&](int index) {
        QString text = form.fields[size_t(index)];
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    const QString t = QStringLiteral("\t");
    const QStringList expected = {
        "Societe: " + t + f(kSociete),
        "Nom: " + t + f(kNom) + t + " Prénom:" + t + f(kPrenom),
        "Adresse:" + t + f(kAdresse),
        "Code:" + t + f(kCodePostal) + t + "Ville:" + t + f(kVille),
        "Pays:" + t + f(kPays),
        "Tel:" + t + f(kTelephone) + t + t + "Fax:  " + f(kFax) + t + "Mobile:   " + f(kMobile),
        "e-mail:" + t + f(kEmail),
        "Site Web:" + t + f(kSiteInternet),
        "Nom:" + t + t + f(kProduit),
        "Numéro:" + t + f(kNumero),
        "Comment avez-vous connu ce programme ?" + t + f(kConnu),
        "Si autre, précisez:" + t + f(kAutre),
        "Attribuez une note sur 10 à ce programme:" + t + f(kNote),
        "Vos remarques et suggestions:\n" + f(kRemarques) + "\n",
        "CHRONELLE 1.0.0 - (c) 2026 Trevalde\ne-mail: " + t +
            "chronelle@trevalde.fr\nsite web:" + t + "https://www.trevalde.fr/chronelle/\n"};
    // A newline is added to any piece that lacks one, so each value must end its line. For example
    // "Pays:\t" followed by the value must be followed by "\n"; a value that stopped early would
    // not match.
    for (QString piece : expected) {
        if (!piece.endsWith(QLatin1Char('\n')))
            piece += QLatin1Char('\n');
        QVERIFY2(reading.text.contains(piece), qPrintable(piece));
    }
}

void TestFormDocuments::rtfCompanyDelimiter_data()
{
    QTest::addColumn<QString>("societe");
    QTest::addColumn<QByteArray>("line");
    // \fs24 is an RTF control word with a numeric parameter. A letter ends that parameter, so
    // "Acme" follows with no space. A leading digit would join the number (\fs243M), so a
    // delimiting space goes first. A value that starts with a space gets the delimiter too, which
    // gives two spaces. An escaped brace or the next control word needs no delimiter.
    QTest::newRow("letter") << "Acme" << QByteArray("Societe: \\tab\\fs24Acme\\fs22\\par");
    QTest::newRow("digit") << "3M" << QByteArray("Societe: \\tab\\fs24 3M\\fs22\\par");
    QTest::newRow("space") << " Acme" << QByteArray("Societe: \\tab\\fs24  Acme\\fs22\\par");
    QTest::newRow("empty") << "" << QByteArray("Societe: \\tab\\fs24\\fs22\\par");
    QTest::newRow("brace") << "{x}" << QByteArray("Societe: \\tab\\fs24\\{x\\}\\fs22\\par");
}

void TestFormDocuments::rtfCompanyDelimiter()
{
    QFETCH(QString, societe);
    QFETCH(QByteArray, line);
    FeedbackForm form = prefilledForm();
    form.fields[kSociete] = societe;
    // Index 7 is the eighth line of the document, still carrying its CR.
    QCOMPARE(documentLines(rtfFormDocument(form)).at(7), line + '\r');
    QVERIFY(readRtf(rtfFormDocument(form)).text.contains("Societe: \t" + societe + "\n"));
}

void TestFormDocuments::rtfEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << "Abc 123 ?!" << QByteArray("Abc 123 ?!");
    QTest::newRow("control characters") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
    QTest::newRow("latin-1") << "été ÿ" << QByteArray("\\'e9t\\'e9 \\'ff");
    QTest::newRow("no-break space") << QString(QChar(0xA0)) << QByteArray("\\'a0");
    QTest::newRow("C1 control") << QString(QChar(0x85)) << QByteArray("\\u133?");
    QTest::newRow("euro") << "€" << QByteArray("\\u8364?");
    QTest::newRow("above 32767") << QString(QChar(0xFF21)) << QByteArray("\\u-223?");
    QTest::newRow("emoji") << "\U0001F600" << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("line breaks") << "a\nb\r\nc\rd" << QByteArray("a\\par\r\nb\\par\r\nc\\par\r\nd");
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
}

void TestFormDocuments::rtfEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(rtfEscaped(text), escaped);
}

void TestFormDocuments::htmlEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    // The apostrophe becomes &#39; and the other markup characters become named entities. é stays
    // as the single Latin-1 byte 0xE9. Characters beyond Latin-1 become decimal references by code
    // point, so U+1F600 gives 128512. LF becomes CR LF.
    QTest::newRow("markup") << "<a href=\"x\">'&'</a>"
                            << QByteArray("&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    QTest::newRow("latin-1 as bytes") << "é" << QByteArray("\xe9");
    QTest::newRow("euro") << "€" << QByteArray("&#8364;");
    QTest::newRow("emoji") << "\U0001F600" << QByteArray("&#128512;");
    QTest::newRow("line feed") << "a\nb" << QByteArray("a\r\nb");
}

void TestFormDocuments::htmlEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    QCOMPARE(latin1WithReferences(htmlEscaped(text)), written);
}

void TestFormDocuments::textDocumentLayout()
{
    // The first name is cleared to show that an empty value still leaves its label. The output is
    // decoded as UTF-8, so the accented lines match only if the text writer emits UTF-8. Labels
    // are padded to eight columns ("Nom:" plus four spaces). "Ville:" follows the post code with
    // no gap, and the second address line starts a line of its own with no label.
    FeedbackForm form = completeForm("7");
    form.fields[kPrenom].clear();
    const QStringList lines =
        QString::fromUtf8(textFormDocument(form)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines[11], QStringLiteral("Nom:    Lefèvre   Prénom:"));
    QCOMPARE(lines[12], QStringLiteral("Adresse:12, allée des Châtaigniers"));
    QCOMPARE(lines[13], QStringLiteral("Bâtiment B"));
    QCOMPARE(lines[14], QStringLiteral("Code:   69003Ville:  Lyon"));
    QCOMPARE(lines[30], QStringLiteral("Attribuez une note sur 10 à ce programme:   7"));
    QCOMPARE(lines[39], QStringLiteral("CHRONELLE 1.0.0 - (c) 2026 Trevalde"));
}

void TestFormDocuments::writersReplaceTheDocument_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("html") << 0 << "formulaire.htm";
    QTest::newRow("rtf") << 1 << "formulaire.rtf";
    QTest::newRow("text") << 2 << "formulaire.txt";
}

namespace
{
// Kind 0 is HTML, kind 1 is RTF and any other kind is text. The same mapping is used in writerOf.
bool create(int kind, const FeedbackForm& form, QString* path)
{
    switch (kind) {
    case 0:
        return CreerFichierHtml(form, path);
    case 1:
        return CreerFichierRtf(form, path);
    default:
        return CreerFichierTexte(form, path);
    }
}
Writer writerOf(int kind)
{
    return kind == 0 ? &htmlFormDocument : kind == 1 ? &rtfFormDocument : &textFormDocument;
}
} // namespace

void TestFormDocuments::writersReplaceTheDocument()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    // TestHome provides a home folder for this test. The file is written twice with different
    // forms: the second write must replace the first. Afterwards the data folder must hold that
    // one file only, with no temporary or backup files left.
    TestHome home;
    QString path;
    QVERIFY(create(kind, completeForm("7"), &path));
    QCOMPARE(path, home.file(name));
    QCOMPARE(readFile(path), writerOf(kind)(completeForm("7")));
    QVERIFY(create(kind, prefilledForm(), &path));
    QCOMPARE(readFile(path), writerOf(kind)(prefilledForm()));
    QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files), QStringList{name});
}

void TestFormDocuments::failedWriteLeavesNoStaleDocument()
{
    TestHome home;
    // A directory made at the target path makes the write fail. The path is still reported, and no
    // regular file may appear there.
    QVERIFY(QDir().mkpath(home.file(QStringLiteral("formulaire.txt"))));
    QString path;
    QVERIFY(!CreerFichierTexte(prefilledForm(), &path));
    QCOMPARE(path, home.file(QStringLiteral("formulaire.txt")));
    QVERIFY(!QFileInfo(path).isFile());
}

QTEST_GUILESS_MAIN(TestFormDocuments)
#include "test_formdocuments.moc"
