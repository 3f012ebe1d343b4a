// The locale font table and its application to controls.
#include "localisation/LocaleFonts.h"
#include "ui/language/LocaleFont.h"

#include <QAction>
#include <QLabel>
#include <QTest>

using namespace quillnest;

// Covers the two steps from locale to font, lcidOf() and forLcid(), and then ApplyLocaleFont(),
// which joins them on a control.
class TestLocaleFonts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void lcidOf_data();
    void lcidOf();
    void table_data();
    void table();
    void applyKeepsTheOtherAttributes_data();
    void applyKeepsTheOtherAttributes();
    void actionsKeepTheirFont();
};

// The default locale belongs to the whole process, so it is put back after each row, also after a
// failed one.
void TestLocaleFonts::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestLocaleFonts::lcidOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lcid");
    QTest::newRow("Korean") << "ko_KR" << 1042;
    // Without a region, QLocale fills in the likely one, so "ko" ends up with the same number as
    // "ko_KR".
    QTest::newRow("Korean, no region") << "ko" << 1042;
    QTest::newRow("Japanese") << "ja_JP" << 1041;
    QTest::newRow("Chinese, Taiwan") << "zh_TW" << 1028;
    QTest::newRow("Traditional script, no region") << "zh_Hant" << 1028;
    QTest::newRow("Chinese, PRC") << "zh_CN" << 2052;
    QTest::newRow("Simplified script, no region") << "zh_Hans" << 2052;
    QTest::newRow("Chinese, no region") << "zh" << 2052;
    QTest::newRow("Chinese, Hong Kong") << "zh_HK" << 3076;
    // The region decides before the script: zh_Hant alone gives 1028, but with HK it gives 3076.
    QTest::newRow("Traditional script, Hong Kong") << "zh_Hant_HK" << 3076;
    QTest::newRow("Chinese, Singapore") << "zh_SG" << 4100;
    QTest::newRow("Chinese, Macau") << "zh_MO" << 5124;
    // Locales outside the Korean, Japanese and Chinese rows give 0, for which table() expects
    // Arial.
    QTest::newRow("English") << "en_US" << 0;
    QTest::newRow("German") << "de_DE" << 0;
    QTest::newRow("C locale") << "C" << 0;
}

void TestLocaleFonts::lcidOf()
{
    QFETCH(QString, name);
    QTEST(LocaleFonts::lcidOf(QLocale(name)), "lcid");
}

void TestLocaleFonts::table_data()
{
    QTest::addColumn<int>("lcid");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("family");
    QTest::newRow("Korean") << 1042 << 129 << "굴림";
    QTest::newRow("Chinese, Taiwan") << 1028 << 136 << "新細明體";
    QTest::newRow("Japanese") << 1041 << 128 << "ＭＳ Ｐゴシック";
    QTest::newRow("Chinese, PRC") << 2052 << 134 << "宋体";
    QTest::newRow("Chinese, Hong Kong") << 3076 << 1 << "Arial";
    // 1033 is passed in directly here; lcidOf() gives 0 for en_US.
    QTest::newRow("English, US") << 1033 << 1 << "Arial";
    QTest::newRow("none") << 0 << 1 << "Arial";
}

void TestLocaleFonts::table()
{
    QFETCH(int, lcid);
    QFETCH(int, charset);
    QFETCH(QString, family);
    const LocaleFonts::Font font = LocaleFonts::forLcid(lcid);
    // The lcid comes back as it was passed in, 0 included, and the size is 10 in each row. The
    // outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(font, (LocaleFonts::Font{lcid, charset, family, 10}));
}

void TestLocaleFonts::applyKeepsTheOtherAttributes_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("family");
    QTest::newRow("Chinese, PRC") << QLocale(QLocale::Chinese, QLocale::China) << "宋体";
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "ＭＳ Ｐゴシック";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "Arial";
}

void TestLocaleFonts::applyKeepsTheOtherAttributes()
{
    QFETCH(QLocale, locale);
    // ApplyLocaleFont() takes no locale, so the default has to be set before the call.
    QLocale::setDefault(locale);
    QLabel label(QStringLiteral("Do you konw..."));
    // Starts away from the expected result in family and size, 24 against 10, so both must change
    // while bold and italic must survive.
    QFont designed(QStringLiteral("Serif"), 24);
    designed.setBold(true);
    designed.setItalic(true);
    label.setFont(designed);

    ApplyLocaleFont(&label);

    QTEST(label.font().family(), "family");
    QCOMPARE(label.font().pointSize(), 10);
    QVERIFY(label.font().bold());
    QVERIFY(label.font().italic());
}

void TestLocaleFonts::actionsKeepTheirFont()
{
    // A locale whose family is not the fallback, so that a font wrongly set on the action would
    // show.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QAction action(QStringLiteral("Delete"));
    const QFont before = action.font();

    ApplyLocaleFont(&action);

    QCOMPARE(action.font(), before);
}

QTEST_MAIN(TestLocaleFonts)

#include "tst_LocaleFonts.moc"
