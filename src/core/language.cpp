/*
 * Chooses the interface language from the setting or the locale name, installs the English
 * translation when needed, and writes dates, tenths and help-page paths in the language that
 * translation reports. interfaceLanguage() reads back a text the translation maps to "en", so
 * every shown* function and helpPagePath() follows whatever installProgramTranslation() put in
 * place and gives French results before it runs. French needs no translation because the texts are
 * written in it.
 */
#include "core/language.h"

#include "core/paths.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace chronelle
{

Language chooseLanguage(const QString& setting, const QString& localeName)
{
    // Trimmed and lowered first, so " FR " chooses French just as "fr" does.
    const QString chosen = setting.trimmed().toLower();
    if (chosen == QLatin1String("fr"))
        return Language::French;
    if (chosen == QLatin1String("en"))
        return Language::English;
    // "fr_FR.UTF-8", "fr-CA", "fr@euro": the language is what comes before.
    QString language = localeName.trimmed();
    // The first '_', '.', '@' or '-' ends the language: "fr_FR.UTF-8" gives "fr", "de-DE" gives
    // "de".
    const qsizetype end = language.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
    if (end >= 0)
        language.truncate(end);
    // An empty name, C or POSIX means no language is set, so the program's own French is kept;
    // "FR" matches too because this comparison ignores case.
    if (language.isEmpty() || language == QLatin1String("C") ||
        language == QLatin1String("POSIX") ||
        language.compare(QLatin1String("fr"), Qt::CaseInsensitive) == 0)
        return Language::French;
    return Language::English;
}

Language startLanguage(const SettingsStore& settings)
{
    return chooseLanguage(readLanguageSetting(settings), QLocale::system().name());
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("fr");
}

bool installProgramTranslation(Language language)
{
    if (language == Language::French)
        return true;
    // Parented to the application object, so a loaded translator lives as long as it; on failure
    // it is deleted below and nothing stays installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("chronelle_") + languageCode(language),
                         ResourceFolder() + QStringLiteral("translations")) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

Language interfaceLanguage()
{
    // The translation gives this text its own language's code.
    return QCoreApplication::translate("Language", "fr", "code of the interface's language") ==
                   QLatin1String("en")
               ? Language::English
               : Language::French;
}

namespace
{

QString dateIn(const QDate& date, Language language, const char* french, const char* english)
{
    // An invalid date gives an empty string in either language.
    if (!date.isValid())
        return QString();
    // Fixed locales (en_US, fr_FR) keep the day and month names the same whatever the system's
    // locale is.
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                               .toString(date, QString::fromLatin1(english))
                                         : QLocale(QLocale::French, QLocale::France)
                                               .toString(date, QString::fromLatin1(french));
}

} // namespace

// untranslated-begin: date patterns, French and English
QString shownDate(const QDate& date, Language language)
{
    return dateIn(date, language, "dd/MM/yyyy", "d MMM yyyy");
}

QString shownLongDate(const QDate& date, Language language)
{
    return dateIn(date, language, "dddd d MMMM yyyy", "dddd d MMMM yyyy");
}

QString shownDayMonth(const QDate& date, Language language)
{
    return dateIn(date, language, "d/MM", "d MMM");
}
// untranslated-end

QString shownTenths(qint64 tenths, Language language)
{
    const QLatin1Char separator(language == Language::English ? '.' : ',');
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    // The magnitude is taken unsigned: negating the lowest qint64 would overflow, while 0 -
    // quint64 wraps to its exact value. Example: -15 gives sign "-" and n = 15, so "-1,5"; -5
    // gives "-0,5".
    const quint64 n = tenths < 0 ? 0 - quint64(tenths) : quint64(tenths);
    return sign + QString::number(n / 10) + separator + QString::number(n % 10);
}

QString shownDate(const QDate& date)
{
    return shownDate(date, interfaceLanguage());
}

QString shownLongDate(const QDate& date)
{
    return shownLongDate(date, interfaceLanguage());
}

QString shownDayMonth(const QDate& date)
{
    return shownDayMonth(date, interfaceLanguage());
}

QString shownTenths(qint64 tenths)
{
    return shownTenths(tenths, interfaceLanguage());
}

QString helpPagePath(const QString& folder, const QString& name)
{
    const Language language = interfaceLanguage();
    // The English page "<folder>en/<name>" is used only when that file exists, else the French
    // page; `folder` must end with its separator, since the parts are joined without one.
    if (language != Language::French) {
        const QString translated = folder + languageCode(language) + QLatin1Char('/') + name;
        if (QFileInfo(translated).isFile())
            return translated;
    }
    return folder + name;
}

} // namespace chronelle
