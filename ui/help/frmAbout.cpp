/*
 * Lays out the product texts and two clickable addresses taken from the application context, and
 * closes on OK. The constructor does all the work: it creates the labels, fixes the tab order and
 * the first focus, and connects each address to the desktop shell. The box keeps a reference to
 * the context and reads it again on each click, so the context must outlive the box. Without a
 * shell the addresses still show, but activating them does nothing.
 */
#include "ui/help/frmAbout.h"

#include "commands/FeedbackMail.h"
#include "platform/ShellActions.h"
#include "startup/AppContext.h"
#include "ui/common/Icons.h"
#include "ui/common/WindowHelpers.h"
#include "ui/help/AddressLabel.h"
#include "ui/language/ReadLanguage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace quillnest {

namespace {

constexpr int kImageSide = 48;

// Sets the plain text format so that a text from the context with angle brackets in it is shown as
// written and not taken for markup.
QLabel* plainLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The choice is made when the program is compiled, not when it runs; a platform that matches none
// of the named ones gets the general Unix line.
QString frmAbout::platformLine()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("For Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("For macOS");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("For Linux");
#elif defined(Q_OS_FREEBSD)
    return QStringLiteral("For FreeBSD");
#else
    return QStringLiteral("For Unix");
#endif
}

frmAbout::frmAbout(const AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About "));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(Icons::windowIcon().pixmap(kImageSide, kImageSide));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel* title = plainLabel(m_ctx.ProductName + QLatin1Char(' ') + m_ctx.ProductEdition, "lblTitle", this);
    QFont big = title->font();
    big.setBold(true);
    // Scales from the label's own font, so the title follows the desktop's text size: 10 points
    // become 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    QLabel* version = plainLabel(m_ctx.ProductVersion, "lblVersion", this);
    QLabel* builtFor = plainLabel(platformLine(), "lblPlatform", this);
    QLabel* description = plainLabel(QStringLiteral("Contact Information:"), "lblDescription", this);
    description->setProperty(kLanguageTag, QStringLiteral("3"));

    // Elements 3 and 1 of the old label group are the captions, 2 and 0 the addresses beside them.
    QLabel* webCaption = plainLabel(QStringLiteral("WWW:"), "Label1_3", this);
    auto* web = new AddressLabel(this);
    web->setObjectName(QStringLiteral("Label1_2"));
    web->setAddress(m_ctx.HomePageAddress);
    web->setAccessibleDescription(QStringLiteral("Opens the home page"));
    // The buddy ties the caption to its address, so that accessibility tools can tell which text
    // labels which control.
    webCaption->setBuddy(web);
    QLabel* mailCaption = plainLabel(QStringLiteral("Email:"), "Label1_1", this);
    auto* mail = new AddressLabel(this);
    mail->setObjectName(QStringLiteral("Label1_0"));
    mail->setAddress(m_ctx.GeneralMailAddress);
    mail->setAccessibleDescription(QStringLiteral("Writes a feedback mail"));
    mailCaption->setBuddy(mail);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setProperty(kLanguageTag, QStringLiteral("1"));
    // Enter presses OK from wherever the key is not used up. An address with the focus accepts
    // Enter itself, so there it opens the address and leaves the box open.
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    // The picture spans the title, version and platform rows in column 0; the texts use columns 1
    // and 2, and the long ones span both.
    layout->addWidget(image, 0, 0, 3, 1);
    layout->addWidget(title, 0, 1, 1, 2);
    layout->addWidget(version, 1, 1, 1, 2);
    layout->addWidget(builtFor, 2, 1, 1, 2);
    layout->addWidget(description, 3, 1, 1, 2);
    layout->addWidget(webCaption, 4, 1);
    layout->addWidget(web, 4, 2);
    layout->addWidget(mailCaption, 5, 1);
    layout->addWidget(mail, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons, 6, 0, 1, 3);
    // Extra width goes to the addresses, which keeps the captions tight beside them.
    layout->setColumnStretch(2, 1);
    // Each call places its second widget right after its first, so the pairs have to be chained in
    // this order to give web, mail, OK.
    setTabOrder(web, mail);
    setTabOrder(mail, ok);
    // The addresses come first in the tab order but must not take the keyboard at open: Enter on an address
    // opens it, and Enter at open is meant for OK.
    ok->setFocus(Qt::OtherFocusReason);

    // The desktop's answer is not looked at: without a mail program or browser nothing happens.
    connect(web, &AddressLabel::activated, this, [this] {
        if (m_ctx.platform.shell)
            (void)m_ctx.platform.shell->openUrl(QUrl(m_ctx.HomePageAddress, QUrl::TolerantMode));
    });
    connect(mail, &AddressLabel::activated, this, [this] {
        // The mail link is built anew from the context at each activation.
        if (m_ctx.platform.shell)
            (void)m_ctx.platform.shell->openUrl(FeedbackMail::feedbackUrl(m_ctx));
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    ReadLanguage(this, m_ctx);
    WindowHelpers::MakeWindowTranslucent(this);
}

void frmAbout::showModal(const AppContext& ctx, QWidget* parent)
{
    // The box lives on the stack: exec() returns only once it is closed, and it is destroyed with
    // its connections right after.
    frmAbout box(ctx, parent);
    box.exec();
}

} // namespace quillnest
