#include "ui/language/QtTranslations.h"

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

QString qtLocaleName(const QString& language)
{
    if (language == QLatin1String("Chinese_S"))
        return QStringLiteral("zh_CN");
    if (language == QLatin1String("Chinese_T"))
        return QStringLiteral("zh_TW");
    return {};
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
