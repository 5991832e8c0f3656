#pragma once
// Small readers that take the written documents apart again, to check that
// what the user typed comes back as typed and adds no markup.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace chronelle::test
{

struct HtmlElement {
    QString name;                      // lower case; "/name" for an end tag
    QMap<QString, QString> attributes; // values with references decoded
    QStringList attributeOrder;
    QString text; // the text that follows the tag, references decoded
};

// The tags of an ISO-8859-1 page, in order. Attribute values may be quoted
// with ' or " or unquoted, as a browser reads them.
QList<HtmlElement> readHtml(const QByteArray& page);

struct RtfReading {
    bool balanced = false; // groups close in order and the document is one group
    bool ascii = false;    // every byte is 7-bit
    QString text;          // the visible text: \par as "\n", \tab as "\t"
};

// The visible text of an RTF document (font and colour tables skipped).
RtfReading readRtf(const QByteArray& document);

} // namespace chronelle::test
