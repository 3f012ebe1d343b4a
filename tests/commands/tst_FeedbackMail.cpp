// The Help menu's two mails: the addresses handed to the desktop, as it receives them.
#include "commands/FeedbackMail.h"
#include "startup/AppContext.h"

#include <QTest>
#include <QUrlQuery>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

const QString kRule = QString(71, u'*');

AppContext contextWithAddresses()
{
    AppContext ctx;
    ctx.GeneralMailAddress = u"general@example.org"_s;
    ctx.SupportMailAddress = u"support.desk@example.net"_s;
    ctx.HomePageAddress = u"https://example.com/home"_s;
    return ctx;
}

} // namespace

class TestFeedbackMail : public QObject
{
    Q_OBJECT

private slots:
    void bodyIsThePreparedText();
    void feedbackAddress();
    void bugReportAddress();
    void bugReportBodyReadsAsLines();
    void programsOwnAddresses();
};

void TestFeedbackMail::bodyIsThePreparedText()
{
    QCOMPARE(FeedbackMail::bugReportBody(),
             kRule + u"%0a%0a"_s + u"%0a1 .Provide an information that will reproduce the bug .%0a%0a"_s +
                 u"info:%0a%0a"_s + kRule + u"%0a%0a"_s +
                 u"2 .Please supply any suggestions that may be helpful in fixing the bug .%0a%0a"_s +
                 u"suggestions:"_s);
}

void TestFeedbackMail::feedbackAddress()
{
    const QUrl url = FeedbackMail::feedbackUrl(contextWithAddresses());
    QVERIFY(url.isValid());
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             u"mailto:general@example.org?subject=Feedback%20for%20Quillnest"_s);
    QCOMPARE(url.toString(QUrl::FullyDecoded),
             u"mailto:general@example.org?subject=Feedback for Quillnest"_s);
    QCOMPARE(url.scheme(), u"mailto"_s);
    QCOMPARE(url.path(), u"general@example.org"_s);
}

void TestFeedbackMail::bugReportAddress()
{
    const QUrl url = FeedbackMail::bugReportUrl(contextWithAddresses());
    QVERIFY(url.isValid());
    const QString sent = url.toString(QUrl::FullyEncoded);
    // What the desktop's mail program gets: blanks encoded, every line feed still "%0A", the stars as
    // they are (a URL may carry them).
    const QString expected =
        u"mailto:support.desk@example.net?subject=Feedback%20for%20Quillnest&body="_s + kRule +
        u"%0A%0A%0A1%20.Provide%20an%20information%20that%20will%20reproduce%20the%20bug%20.%0A%0A"_s +
        u"info:%0A%0A"_s + kRule +
        u"%0A%0A2%20.Please%20supply%20any%20suggestions%20that%20may%20be%20helpful%20in%20fixing%20the%20bug%20.%0A%0A"_s +
        u"suggestions:"_s;
    QCOMPARE(sent, expected);
    // Read back with the blanks decoded, it begins and ends as the mail is meant to.
    const QString shown = url.toString(QUrl::PrettyDecoded);
    QVERIFY2(shown.startsWith(u"mailto:support.desk@example.net?subject=Feedback for Quillnest&body="_s),
             qPrintable(shown));
    QVERIFY(shown.endsWith(u"suggestions:"_s));
    // The address parses back to the same URL: nothing was lost on the way to text.
    QCOMPARE(QUrl(sent, QUrl::StrictMode), url);
}

void TestFeedbackMail::bugReportBodyReadsAsLines()
{
    const QUrlQuery query(FeedbackMail::bugReportUrl(contextWithAddresses()));
    QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Feedback for Quillnest"_s);
    const QString body = query.queryItemValue(u"body"_s, QUrl::FullyDecoded);
    QCOMPARE(body.split(u'\n'),
             (QStringList{kRule, u""_s, u""_s, u"1 .Provide an information that will reproduce the bug ."_s,
                          u""_s, u"info:"_s, u""_s, kRule, u""_s,
                          u"2 .Please supply any suggestions that may be helpful in fixing the bug ."_s,
                          u""_s, u"suggestions:"_s}));
}

void TestFeedbackMail::programsOwnAddresses()
{
    // The context's own constants: the general address for feedback, the support address for bugs.
    const AppContext ctx;
    QCOMPARE(FeedbackMail::feedbackUrl(ctx).path(), ctx.GeneralMailAddress);
    QCOMPARE(FeedbackMail::bugReportUrl(ctx).path(), ctx.SupportMailAddress);
    QVERIFY(ctx.GeneralMailAddress != ctx.SupportMailAddress);
    QVERIFY(!ctx.GeneralMailAddress.isEmpty());
    QVERIFY(QUrl(ctx.HomePageAddress, QUrl::StrictMode).isValid());
}

QTEST_GUILESS_MAIN(TestFeedbackMail)
#include "tst_FeedbackMail.moc"
