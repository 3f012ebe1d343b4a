#pragma once

#include <QString>
#include <QUrl>

namespace quillnest {

struct AppContext;

// The two mails of the Help menu, as "mailto:" addresses for the desktop's mail program; the program sends
// nothing itself.
class FeedbackMail
{
public:
    FeedbackMail() = delete;

    // The bug report's prepared body as the mail address carries it: "%0a" is an encoded line feed.
    static QString bugReportBody();
    // "mailto:" GeneralMailAddress "?subject=Feedback for Quillnest".
    static QUrl feedbackUrl(const AppContext& ctx);
    // "mailto:" SupportMailAddress "?subject=Feedback for Quillnest&body=" and the bug report body.
    static QUrl bugReportUrl(const AppContext& ctx);
};

} // namespace quillnest
