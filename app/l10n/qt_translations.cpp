#include "app/l10n/qt_translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace quorvel::app {

namespace {

// The translator in use and the language it speaks; the application keeps only a pointer to it.
struct Installed {
    std::unique_ptr<QTranslator> translator;
    QString language;
};

Installed &installed()
{
    static Installed current;
    return current;
}

} // namespace

QString QtTranslations::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::load(const QString &localeName)
{
    const QString language = QLocale(localeName).name().section(u'_', 0, 0);
    Installed &current = installed();
    if (language == current.language && current.translator)
        return true;
    if (current.translator) {
        QCoreApplication::removeTranslator(current.translator.get());
        current.translator.reset();
        current.language.clear();
    }
    if (language == QLatin1String("en") || !QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qt_<language>" gathers the translations of every Qt module the system has for that language.
    if (!translator->load(QStringLiteral("qt_") + language, folder())) {
        qWarning().noquote() << "[QtTranslations] no translation of Qt for" << language << "in" << folder();
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    current.translator = std::move(translator);
    current.language = language;
    return true;
}

} // namespace quorvel::app
