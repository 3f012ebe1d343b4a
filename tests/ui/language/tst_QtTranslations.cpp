// Qt's own texts follow the interface language.
#include "ui/language/QtTranslations.h"

#include <QCoreApplication>
#include <QTest>

using namespace quillnest;

namespace {

// The texts of QMessageBox's standard buttons.
QString yes()
{
    // Context and source text must match Qt's own exactly. With no translation installed,
    // translate() returns the source text, so "&Yes" means that English is back.
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

QString save()
{
    return QCoreApplication::translate("QPlatformTheme", "Save");
}

} // namespace

// The installed translation is shared by the whole process, so each test leaves it to cleanup() to
// return to English.
class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void chineseReplacesQtsTexts_data();
    void chineseReplacesQtsTexts();
    void otherLanguagesBringEnglishBack_data();
    void otherLanguagesBringEnglishBack();
    void switchingReplacesTheTranslation();
};

void TestQtTranslations::cleanup()
{
    QtTranslations::apply(QStringLiteral("English"));
}

void TestQtTranslations::chineseReplacesQtsTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("yes");
    // Both scripts write this button alike, so these rows show that Chinese is installed but not
    // which one. The switching test uses save() to tell them apart.
    QTest::newRow("Simplified") << "Chinese_S"
                                << "是(&Y)";
    QTest::newRow("Traditional") << "Chinese_T"
                                 << "是(&Y)";
}

void TestQtTranslations::chineseReplacesQtsTexts()
{
    QFETCH(QString, language);
    QVERIFY(QtTranslations::apply(language));
    QTEST(yes(), "yes");
}

void TestQtTranslations::otherLanguagesBringEnglishBack_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    // An unknown or empty name counts as success: apply() returns true and the texts are English.
    QTest::newRow("unknown") << "Klingon";
    QTest::newRow("none") << "";
}

void TestQtTranslations::otherLanguagesBringEnglishBack()
{
    QFETCH(QString, language);
    // Chinese goes in first, because English is also the starting state and would otherwise prove
    // nothing.
    QVERIFY(QtTranslations::apply(QStringLiteral("Chinese_S")));
    QVERIFY(yes() != QStringLiteral("&Yes"));

    QVERIFY(QtTranslations::apply(language));

    QCOMPARE(yes(), QStringLiteral("&Yes"));
    QCOMPARE(save(), QStringLiteral("Save"));
}

// One language at a time: the Traditional texts are not hidden behind the Simplified ones installed before,
// and English takes them all away.
void TestQtTranslations::switchingReplacesTheTranslation()
{
    QVERIFY(QtTranslations::apply(QStringLiteral("Chinese_S")));
    const QString simplified = save();
    QVERIFY(QtTranslations::apply(QStringLiteral("Chinese_T")));
    const QString traditional = save();
    QVERIFY(simplified != QStringLiteral("Save"));
    QVERIFY(traditional != QStringLiteral("Save"));
    QVERIFY2(traditional != simplified, qPrintable(traditional));

    // Qt asks the translator installed last first, so going back to Simplified also shows that
    // Traditional is not left in front of it.
    QVERIFY(QtTranslations::apply(QStringLiteral("Chinese_S")));
    QCOMPARE(save(), simplified);

    // None of the replaced translations lingers.
    QVERIFY(QtTranslations::apply(QStringLiteral("English")));
    QCOMPARE(save(), QStringLiteral("Save"));
}

// The texts are read through translate() without any widget, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestQtTranslations)

#include "tst_QtTranslations.moc"
