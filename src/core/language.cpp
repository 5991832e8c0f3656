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
    const QString chosen = setting.trimmed().toLower();
    if (chosen == QLatin1String("fr"))
        return Language::French;
    if (chosen == QLatin1String("en"))
        return Language::English;
    // "fr_FR.UTF-8", "fr-CA", "fr@euro": the language is what comes before.
    QString language = localeName.trimmed();
    const qsizetype end = language.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
    if (end >= 0)
        language.truncate(end);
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

QString helpPagePath(const QString& folder, const QString& name)
{
    const Language language = interfaceLanguage();
    if (language != Language::French) {
        const QString translated = folder + languageCode(language) + QLatin1Char('/') + name;
        if (QFileInfo(translated).isFile())
            return translated;
    }
    return folder + name;
}

} // namespace chronelle
