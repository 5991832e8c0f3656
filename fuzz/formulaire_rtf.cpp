// The RTF form document: whatever the user typed, it stays 7-bit ASCII, one
// balanced group, and shows every answer as typed.

#include "check.h"
#include "documentreaders.h"
#include "feedbackform.h"

using namespace chronelle;
using namespace chronelle::test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FeedbackForm form = fuzz::formFrom(data, size);
    const RtfReading reading = readRtf(rtfFormDocument(form));
    FUZZ_CHECK(reading.ascii);
    FUZZ_CHECK(reading.balanced);
    for (const QString& field : form.fields) {
        const QString shown = withCrLf(field).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FUZZ_CHECK(reading.text.contains(shown), field);
    }
    return 0;
}
