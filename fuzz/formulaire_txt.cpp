// The text form document: whatever the user typed, it is valid UTF-8, every
// line ends with CR LF, and every answer is there as typed.

#include "check.h"
#include "feedbackform.h"

#include <QStringDecoder>

using namespace chronelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FeedbackForm form = fuzz::formFrom(data, size);
    const QByteArray document = textFormDocument(form);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(document);
    FUZZ_CHECK(!utf8.hasError());
    FUZZ_CHECK(document.endsWith("\r\n"));
    FUZZ_CHECK(document.count('\r') == document.count('\n'));
    FUZZ_CHECK(document.count("\r\n") == document.count('\n'));
    for (const QString& field : form.fields)
        FUZZ_CHECK(text.contains(withCrLf(field)), field);
    return 0;
}
