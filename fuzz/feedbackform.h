#pragma once
// A feedback form whose eighteen fields are taken from the fuzzer's input.

#include "feedback/formdocuments.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace chronelle::fuzz
{

inline FeedbackForm formFrom(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    FeedbackForm form = defaultFeedbackForm(QDate(2026, 4, 20));
    for (QString& field : form.fields)
        field = QString::fromStdString(input.ConsumeRandomLengthString(400));
    return form;
}

} // namespace chronelle::fuzz
