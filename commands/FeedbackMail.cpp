#include "commands/FeedbackMail.h"

#include "startup/AppContext.h"

namespace quillnest {

namespace {

const QString kSubject = QStringLiteral("subject=Feedback for Quillnest");
constexpr int kRuleLength = 71;

QUrl mailTo(const QString& address, const QString& query)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    // Tolerant mode takes "%0a" as the encoded line feed it is and encodes the blanks, which a URL cannot
    // carry; "&" and "=" stay the query's delimiters.
    url.setQuery(query, QUrl::TolerantMode);
    return url;
}

} // namespace

QString FeedbackMail::bugReportBody()
{
    const QString rule = QString(kRuleLength, u'*');
    return rule + QStringLiteral("%0a%0a") +
           QStringLiteral("%0a1 .Provide an information that will reproduce the bug .%0a%0a") +
           QStringLiteral("info:%0a%0a") + rule + QStringLiteral("%0a%0a") +
           QStringLiteral("2 .Please supply any suggestions that may be helpful in fixing the bug .%0a%0a") +
           QStringLiteral("suggestions:");
}

QUrl FeedbackMail::feedbackUrl(const AppContext& ctx)
{
    return mailTo(ctx.GeneralMailAddress, kSubject);
}

QUrl FeedbackMail::bugReportUrl(const AppContext& ctx)
{
    return mailTo(ctx.SupportMailAddress, kSubject + QStringLiteral("&body=") + bugReportBody());
}

} // namespace quillnest
