#include "ui/language/QtTranslations.h"

#include "localisation/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace quillnest {

namespace {

// The translator installed last; the application object owns it, so it is gone with the application and
// the pointer then reads null.
QPointer<QTranslator>& installedTranslator()
{
    static QPointer<QTranslator> translator;
    return translator;
}

// The language Qt's own texts are written in, which needs no translator.
constexpr QLatin1String kQtSourceLocale("en");

QString qtLocaleName(const QString& language)
{
    const Language* known = Languages::find(language);
    if (known == nullptr || known->qtLocale == kQtSourceLocale)
        return {};
    return known->qtLocale;
}

void removeInstalled()
{
    QPointer<QTranslator>& translator = installedTranslator();
    if (translator.isNull())
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace

bool QtTranslations::apply(const QString& language)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return false;
    removeInstalled();

    const QString localeName = qtLocaleName(language);
    if (localeName.isEmpty())
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral("qtbase_") + localeName, folder) &&
        !translator->load(QStringLiteral("qt_") + localeName, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installedTranslator() = translator;
    return true;
}

} // namespace quillnest
