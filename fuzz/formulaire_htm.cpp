// The HTML form document: whatever the user typed, the page has the same tags
// and attributes as the prefilled one, and each answer reads back as typed.

#include "check.h"
#include "documentreaders.h"
#include "feedbackform.h"

using namespace chronelle;
using namespace chronelle::test;

namespace
{
// Returns the first element with that tag whose "name" attribute matches, or null when none does.
const HtmlElement* named(const QList<HtmlElement>& elements, const QString& tag,
                         const QString& name)
{
    for (const HtmlElement& e : elements)
        if (e.name == tag && e.attributes.value(QStringLiteral("name")) == name)
            return &e;
    return nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once per process, from the same default form and date that formFrom starts from.
    static const QList<HtmlElement> baseline =
        readHtml(htmlFormDocument(defaultFeedbackForm(QDate(2026, 4, 20))));
    const FeedbackForm form = fuzz::formFrom(data, size);
    const QByteArray page = htmlFormDocument(form);
    const QList<HtmlElement> elements = readHtml(page);

    // Equal counts make the element-by-element comparison below line up.
    FUZZ_CHECK(elements.size() == baseline.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // Only the fuzzed page's "selected" attributes are dropped; the baseline's order is
        // compared as it stands.
        QStringList attributes = elements[i].attributeOrder;
        attributes.removeAll(QStringLiteral("selected")); // the answers choose options
        FUZZ_CHECK(elements[i].name == baseline[i].name, elements[i].name);
        FUZZ_CHECK(attributes == baseline[i].attributeOrder, elements[i].name);
    }
    // Each input's name with the index of the form field it shows; the remarks field is checked
    // separately as a textarea.
    const QList<QPair<QString, int>> inputs = {
        {"societe", kSociete}, {"nom", kNom},       {"prenom", kPrenom}, {"adresse", kAdresse},
        {"code", kCodePostal}, {"ville", kVille},   {"pays", kPays},     {"telephone", kTelephone},
        {"fax", kFax},         {"mobile", kMobile}, {"mail", kEmail},    {"site", kSiteInternet},
        {"produit", kProduit}, {"numero", kNumero}, {"autre", kAutre}};
    for (const auto& [name, index] : inputs) {
        const HtmlElement* input = named(elements, QStringLiteral("input"), name);
        FUZZ_CHECK(input, name);
        const QString value = input->attributes.value(QStringLiteral("value"));
        // The value read back must equal the typed field after withCrLf, so nothing but line
        // endings may change.
        FUZZ_CHECK(value == withCrLf(form.fields[size_t(index)]), name, value);
    }
    const HtmlElement* remarks =
        named(elements, QStringLiteral("textarea"), QStringLiteral("suggestions"));
    FUZZ_CHECK(remarks);
    FUZZ_CHECK(remarks->text == withCrLf(form.fields[kRemarques]), remarks->text);
    return 0;
}
