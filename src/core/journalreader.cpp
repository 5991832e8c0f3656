#include "core/journalreader.h"

#include "core/atomicfile.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chronelle
{

namespace
{

constexpr qint64 kDaySeconds = 86400;
// No connection lasts longer: a longer line is unreadable (a line of a million
// hours would otherwise be shared out day by day).
constexpr qint64 kLongestConnection = 31 * kDaySeconds;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmedView(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// The journal's fixed parts are ASCII: the same reading serves text (QStringView)
// and the file's bytes (QByteArrayView).
char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    return char16_t(uchar(c));
}

template <typename View> bool allDigits(View text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (unit(text[i]) < u'0' || unit(text[i]) > u'9')
            return false;
    return true;
}

// The value of a run of digits (allDigits()) short enough not to overflow.
template <typename View> qint64 digitsValue(View text)
{
    qint64 value = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        value = value * 10 + (unit(text[i]) - u'0');
    return value;
}

// Two digits "00" to `top` at `at`; -1 otherwise.
template <typename View> int twoDigits(View text, qsizetype at, int top)
{
    if (at + 2 > text.size() || !allDigits(text.sliced(at, 2)))
        return -1;
    const int value = int(digitsValue(text.sliced(at, 2)));
    return value <= top ? value : -1;
}

// "hh:mm:ss", 24-hour.
template <typename View> QTime parseClock(View text)
{
    if (text.size() != 8 || unit(text[2]) != u':' || unit(text[5]) != u':')
        return QTime();
    const int h = twoDigits(text, 0, 23);
    const int m = twoDigits(text, 3, 59);
    const int s = twoDigits(text, 6, 59);
    if (h < 0 || m < 0 || s < 0)
        return QTime();
    return QTime(h, m, s);
}

// H "h" MM "mn" SS "sec", hours of one to twelve digits; -1 when it is not one.
template <typename View> qint64 parseDuration(View text)
{
    qsizetype h = 0;
    while (h < text.size() && unit(text[h]) != u'h')
        ++h;
    if (h < 1 || h > 12 || text.size() != h + 1 + 2 + 2 + 2 + 3)
        return -1;
    if (!allDigits(text.first(h)) || unit(text[h + 3]) != u'm' || unit(text[h + 4]) != u'n' ||
        unit(text[h + 7]) != u's' || unit(text[h + 8]) != u'e' || unit(text[h + 9]) != u'c')
        return -1;
    const int minutes = twoDigits(text, h + 1, 59);
    const int seconds = twoDigits(text, h + 5, 59);
    if (minutes < 0 || seconds < 0)
        return -1;
    return digitsValue(text.first(h)) * 3600 + minutes * 60 + seconds;
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedBytes(QByteArrayView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isBlankByte(text[b]))
        ++b;
    while (e > b && isBlankByte(text[e - 1]))
        --e;
    return text.sliced(b, e - b);
}

// "Fai:<name> - Début:hh:mm:ss - Durée:<duration>"; false when it is not one.
// The name is left in `name`, for the caller to keep.
bool parseLine(QStringView value, JournalEntry* entry, QStringView* name)
{
    // untranslated-begin: the fixed parts of the journal's lines
    static const QString fai = QStringLiteral("Fai:");
    static const QString debut = QStringLiteral(" - Début:");
    static const QString duree = QStringLiteral(" - Durée:");
    // untranslated-end
    if (!value.startsWith(fai))
        return false;
    // The name may hold anything, so the fixed parts are found from the end.
    const qsizetype at = value.lastIndexOf(debut);
    if (at < fai.size())
        return false;
    const QStringView rest = value.mid(at + debut.size());
    if (rest.size() < 8 || !rest.mid(8).startsWith(duree))
        return false;
    const QTime start = parseClock(rest.left(8));
    const qint64 seconds = parseJournalDuration(trimmedView(rest.mid(8 + duree.size())));
    if (!start.isValid() || seconds < 0 || seconds > kLongestConnection)
        return false;
    *name = value.mid(fai.size(), at - fai.size());
    entry->start = start;
    entry->seconds = seconds;
    return true;
}

QString decodeLine(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

QDate JournalEntry::startDay() const
{
    if (!day.isValid() || !start.isValid())
        return day;
    const qint64 end = start.msecsSinceStartOfDay() / 1000 + seconds;
    return day.addDays(-(end / kDaySeconds));
}

qint64 parseJournalDuration(QStringView text)
{
    return parseDuration(text);
}

QString foldedJournalName(QStringView name)
{
    const QString decomposed = name.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            out += c;
    }
    return out.toCaseFolded();
}

void JournalDayNames::Names::add(const QLocale& locale)
{
    for (int d = 1; d <= 7; ++d) {
        days[foldedJournalName(locale.dayName(d, QLocale::LongFormat))] |= quint16(1u << d);
        days[foldedJournalName(locale.standaloneDayName(d, QLocale::LongFormat))] |=
            quint16(1u << d);
    }
    for (int m = 1; m <= 12; ++m) {
        months[foldedJournalName(locale.monthName(m, QLocale::LongFormat))] |= quint16(1u << m);
        months[foldedJournalName(locale.standaloneMonthName(m, QLocale::LongFormat))] |=
            quint16(1u << m);
    }
}

JournalDayNames::JournalDayNames(const QList<QLocale>& locales)
{
    for (const QLocale& locale : locales)
        m_preferred.add(locale);
}

QDate JournalDayNames::parseWith(const Names& names, const QString& dayName,
                                 const QString& monthName, int day, int year, bool weekdayMustAgree)
{
    const quint16 weekdays = names.days.value(dayName);
    const quint16 months = names.months.value(monthName);
    if (weekdays == 0 || months == 0)
        return QDate();
    for (int m = 1; m <= 12; ++m) {
        if (!(months & (1u << m)))
            continue;
        const QDate date(year, m, day);
        if (date.isValid() && (!weekdayMustAgree || (weekdays & (1u << date.dayOfWeek()))))
            return date;
    }
    return QDate();
}

QDate JournalDayNames::parse(QStringView section) const
{
    const QList<QStringView> words = section.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Day name (one word or more), day, month name (one word or more), year.
    if (words.size() < 4 || words.last().size() != 4 || !allDigits(words.last()))
        return QDate();
    qsizetype dayAt = -1;
    for (qsizetype i = 1; i + 2 < words.size(); ++i) {
        if (words[i].size() <= 2 && allDigits(words[i])) {
            dayAt = i;
            break;
        }
    }
    if (dayAt < 0)
        return QDate();
    const auto join = [&words](qsizetype from, qsizetype to) {
        QString text;
        for (qsizetype i = from; i < to; ++i) {
            if (i > from)
                text += QLatin1Char(' ');
            text += words[i];
        }
        return foldedJournalName(text);
    };
    const QString dayName = join(0, dayAt);
    const QString monthName = join(dayAt + 1, words.size() - 1);
    const int day = words[dayAt].toInt();
    const int year = words.last().toInt();
    const QDate preferred = parseWith(m_preferred, dayName, monthName, day, year, false);
    if (preferred.isValid())
        return preferred;
    if (!m_every) {
        auto every = std::make_shared<Names>();
        for (const QLocale& locale : QLocale::matchingLocales(
                 QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
            every->add(locale);
        m_every = std::move(every);
    }
    return parseWith(*m_every, dayName, monthName, day, year, true);
}

QList<QLocale> journalLocales()
{
    QList<QLocale> out;
    for (const QLocale& locale :
         {QLocale(QLocale::French), QLocale(QLocale::English), QLocale::system()}) {
        bool seen = false;
        for (const QLocale& known : out)
            seen = seen || known.name() == locale.name();
        if (!seen)
            out << locale;
    }
    return out;
}

namespace
{
// The journal read line by line, so that a large file is never held whole.
class JournalParser
{
  public:
    explicit JournalParser(const JournalDayNames& names) : m_names(names) {}

    void line(QByteArrayView bytes)
    {
        if (m_where == Where::Day && quickLine(bytes))
            return;
        // untranslated: a key of the journal
        static const QString counterKey = QStringLiteral("nombre de connexions");
        const QString text = decodeLine(bytes);
        const QStringView line = trimmedView(text);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            return;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
            const QStringView name = trimmedView(close > 0 ? line.mid(1, close - 1) : line.mid(1));
            m_day = m_names.parse(name);
            m_where = m_day.isValid() ? Where::Day : Where::Unreadable;
            if (!m_day.isValid())
                ++m_out.unreadableLines;
            return;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView key = eq > 0 ? trimmedView(line.left(eq)) : QStringView();
        const bool counter = eq > 0 && !key.isEmpty() && !key.front().isDigit() &&
                             key.compare(counterKey, Qt::CaseInsensitive) == 0;
        if (counter && m_where != Where::Top)
            return; // the day's counter: the lines themselves are counted
        JournalEntry entry;
        QStringView name;
        if (m_where == Where::Day && allDigits(key) && key.toLongLong() >= 1 &&
            parseLine(trimmedView(line.mid(eq + 1)), &entry, &name)) {
            entry.day = m_day;
            entry.connection = kept(name);
            m_out.entries << entry;
            return;
        }
        ++m_out.unreadableLines;
    }

    // Every line of `data` from `from`; with `last`, a line without its end
    // too. Returns where the unfinished line starts.
    qsizetype lines(QByteArrayView data, qsizetype from, bool last)
    {
        const qsizetype size = data.size();
        const char* const begin = data.data();
        while (from < size) {
            // The line ends at the first CR or LF.
            const auto* lf =
                static_cast<const char*>(std::memchr(begin + from, '\n', size_t(size - from)));
            const qsizetype lfAt = lf ? lf - begin : size;
            const auto* cr =
                static_cast<const char*>(std::memchr(begin + from, '\r', size_t(lfAt - from)));
            const qsizetype end = cr ? cr - begin : lfAt;
            if (end == size && !last)
                return from;
            // A CR at the end of a block may be followed by its LF in the next.
            if (end + 1 == size && data[end] == '\r' && !last)
                return from;
            line(data.sliced(from, end - from));
            if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
                from = end + 2;
            else
                from = end + 1;
        }
        return size;
    }

    JournalContent take() { return std::move(m_out); }

  private:
    // A connection line in UTF-8 read from its bytes, without making a string
    // of it (most of a journal): true when it was one and is taken. Anything
    // else (a Latin-1 line, a damaged one, a counter) is read the general way,
    // which takes such a line the same.
    bool quickLine(QByteArrayView bytes)
    {
        static constexpr QByteArrayView fai("Fai:");
        static constexpr QByteArrayView debut(" - D\xC3\xA9"
                                              "but:");
        static constexpr QByteArrayView duree(" - Dur\xC3\xA9"
                                              "e:");
        const QByteArrayView line = trimmedBytes(bytes);
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return false;
        const QByteArrayView key = trimmedBytes(line.first(eq));
        if (key.size() > 18 || !allDigits(key) || digitsValue(key) < 1)
            return false;
        const QByteArrayView value = trimmedBytes(line.sliced(eq + 1));
        if (!value.startsWith(fai))
            return false;
        // The name may hold anything, so the fixed parts are found from the end.
        const qsizetype at = value.lastIndexOf(debut);
        if (at < fai.size())
            return false;
        const QByteArrayView rest = value.sliced(at + debut.size());
        if (rest.size() < 8 || !rest.sliced(8).startsWith(duree))
            return false;
        JournalEntry entry;
        entry.start = parseClock(rest.first(8));
        entry.seconds = parseDuration(trimmedBytes(rest.sliced(8 + duree.size())));
        if (!entry.start.isValid() || entry.seconds < 0 || entry.seconds > kLongestConnection)
            return false;
        // The rest of the line is ASCII and UTF-8: the line is UTF-8 when its name is.
        if (!keptUtf8(value.sliced(fai.size(), at - fai.size()), &entry.connection))
            return false;
        entry.day = m_day;
        m_out.entries << entry;
        return true;
    }

    // The name of UTF-8 bytes, shared as kept() does; false when they are not UTF-8.
    bool keptUtf8(QByteArrayView bytes, QString* name)
    {
        for (const auto& [known, text] : std::as_const(m_recentBytes)) {
            if (bytes == known) {
                *name = text;
                return true;
            }
        }
        if (!bytes.isValidUtf8())
            return false;
        *name = kept(QString::fromUtf8(bytes));
        if (m_recentBytes.size() < 16)
            m_recentBytes.append({bytes.toByteArray(), *name});
        return true;
    }

    // One copy of each name, shared by its lines; the few names a journal
    // holds are found without making a string.
    QString kept(QStringView name)
    {
        for (const QString& known : std::as_const(m_recent)) {
            if (name == known)
                return known;
        }
        const QString text = name.toString();
        auto known = m_names_seen.constFind(text);
        if (known == m_names_seen.constEnd()) {
            known = m_names_seen.insert(text, text);
            if (m_recent.size() < 16)
                m_recent << text;
        }
        return *known;
    }

    const JournalDayNames& m_names;
    enum class Where { Top, Day, Unreadable } m_where = Where::Top;
    QDate m_day;
    QHash<QString, QString> m_names_seen;
    QList<QString> m_recent;
    QList<QPair<QByteArray, QString>> m_recentBytes; // the same, by their UTF-8 bytes
    JournalContent m_out;
};
} // namespace

JournalContent readJournal(const QByteArray& content, const JournalDayNames& names)
{
    JournalParser parser(names);
    // A UTF-8 byte-order mark opening the file is not text.
    parser.lines(content, content.startsWith("\xEF\xBB\xBF") ? 3 : 0, true);
    return parser.take();
}

JournalContent readJournalFile(const QString& path)
{
    // Only a regular file, never through a link, within the journal's limit,
    // read a block at a time.
    const qint64 limit = sizeLimitFor(path);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        JournalContent out;
        out.overLimit = S_ISREG(st.st_mode) && st.st_size > limit;
        ::close(fd);
        return out;
    }
    const JournalDayNames names(journalLocales());
    JournalParser parser(names);
    QByteArray block;
    qint64 total = 0;
    bool first = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        total += n;
        if (total > limit) {
            ::close(fd);
            JournalContent out;
            out.overLimit = true;
            return out;
        }
        block.append(buffer, n);
        const bool last = n == 0;
        qsizetype from = 0;
        if (first && block.size() >= 3) {
            first = false;
            if (block.startsWith("\xEF\xBB\xBF"))
                from = 3;
        }
        if (first && !last)
            continue;
        from = parser.lines(block, from, last);
        block.remove(0, from);
        if (last)
            break;
    }
    ::close(fd);
    return parser.take();
}

} // namespace chronelle
