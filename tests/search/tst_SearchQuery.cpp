/*
 * Checks SearchQuery by itself, without a catalog: which typed words match the texts of an item,
 * and how text is folded before comparing. A row of matches_data() holds a typed text, three texts
 * of an item and the answer, and matches() builds the query and asks it once. foldsUtf8AsText()
 * ties the two ways of folding together, since bytes folded differently from the typed text would
 * not be found.
 */
#include "search/SearchQuery.h"

#include <QTest>

using namespace quillnest;

class tst_SearchQuery : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void foldsUtf8AsText();
};

void tst_SearchQuery::matches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("match");

    QTest::newRow("one word, other case") << "COPY"
                                          << "Copyright.txt"
                                          << "/d/c.txt"
                                          << "Docs" << true;
    // Each word may match in another text. The double blank must not count as an empty word.
    QTest::newRow("words in different texts") << "legal  docs"
                                              << "Legal.pdf"
                                              << "/d/l.pdf"
                                              << "Docs\\Old" << true;
    QTest::newRow("one word missing") << "legal tax"
                                      << "Legal.pdf"
                                      << "/d/l.pdf"
                                      << "Docs" << false;
    // The alias ends in "pdf" and the category is "docs"; a word has to lie within one text.
    QTest::newRow("no match across texts") << "pdfdocs"
                                           << "Legal.pdf"
                                           << "/d/l"
                                           << "docs" << false;
    QTest::newRow("category path with its separator") << "docs\\old"
                                                      << "a"
                                                      << "/d/a"
                                                      << "Docs\\Old" << true;
    QTest::newRow("chinese") << "文件"
                             << "年度文件.doc"
                             << "/d/x"
                             << "" << true;
    QTest::newRow("non-ascii case") << "ÄRGER"
                                    << "ärger.txt"
                                    << "/d/x"
                                    << "" << true;
    // U+212A, the Kelvin sign, is a character of its own that case folding turns into a plain k.
    QTest::newRow("sign folds to its letter") << "k"
                                              << "\u212A.txt"
                                              << "/d/x"
                                              << "" << true;
    // Blanks give no words, and a query without words asks nothing of an item, so it matches.
    QTest::newRow("blanks only") << "  \t "
                                 << "a"
                                 << "/d/a"
                                 << "" << true;
}

void tst_SearchQuery::matches()
{
    QFETCH(QString, typed);
    QFETCH(QString, alias);
    QFETCH(QString, path);
    QFETCH(QString, category);
    QFETCH(bool, match);

    const SearchQuery query(typed);
    // Two of the five texts stay null; they must neither match nor get in the way.
    QCOMPARE(query.matches({alias, QString(), path, QString(), category}), match);
}

void tst_SearchQuery::foldsUtf8AsText()
{
    // Mixes accents, capitals, the Kelvin sign and Chinese, as folding byte by byte would cope
    // with ASCII only.
    const QString text = QStringLiteral("Ünïcode MIXED \u212A 文件");
    QByteArray fromUtf8;
    SearchQuery::foldUtf8Into(text.toUtf8(), fromUtf8);
    QCOMPARE(fromUtf8, SearchQuery::fold(text));
    QCOMPARE(SearchQuery::fold(u"ABC/def"), QByteArray("abc/def"));
}

// No application object is made, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(tst_SearchQuery)
#include "tst_SearchQuery.moc"
