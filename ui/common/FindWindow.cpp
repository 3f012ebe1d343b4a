/*
 * Runs the life of a search window: openWindow brings back the live one for its entry or has make
 * build one, and the button or Enter leads to findNext, which a derived class supplies. The
 * context's ToolWindowOpen flag records whether an entry has a window; finishSetUp sets it, and
 * closing or destruction clears it. Closing only schedules deletion, so m_closed marks a window
 * that still exists but no longer counts.
 */
#include "ui/common/FindWindow.h"

#include "platform/MessageBox.h"
#include "ui/common/MainWindowServices.h"
#include "ui/common/WindowHelpers.h"
#include "ui/common/cMagneticWnd.h"
#include "ui/language/ReadLanguage.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace quillnest {

FindWindow::FindWindow(AppContext& context, MainWindowServices& window, AppContext::ToolWindow entry,
                       const QString& labelName, const QString& labelText)
    : QWidget(window.mainWidget(), Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_window(window)
    , m_context(context)
    , m_entry(entry)
{
    setAttribute(Qt::WA_DeleteOnClose);

    m_label = new QLabel(labelText, this);
    m_label->setObjectName(labelName);
    m_label->setProperty(kLanguageTag, QStringLiteral("3"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_label->setBuddy(m_text);

    m_find = new QPushButton(QStringLiteral("OK"), this);
    m_find->setObjectName(QStringLiteral("Command1_0"));
    m_find->setProperty(kLanguageTag, QStringLiteral("1"));
    m_find->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1_1"));
    m_cancel->setProperty(kLanguageTag, QStringLiteral("2"));

    // Only an empty text is refused: the item search trims its text, and a category name may begin or end
    // with spaces.
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_find->setEnabled(!text.isEmpty()); });
    // Enter follows the button's state, so with an empty text it starts no search.
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        if (m_find->isEnabled())
            findNext();
    });
    connect(m_find, &QPushButton::clicked, this, [this] { findNext(); });
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

FindWindow::~FindWindow()
{
    // A window deleted without a close event, as a child can be with its parent, still has to
    // clear its flag. After a close the flag may already belong to a newer window, so it is left
    // alone.
    if (!m_closed)
        m_context.ToolWindowOpen[m_entry] = false;
}

void FindWindow::finishSetUp()
{
    ReadLanguage(this, m_context);
    // Without this flag openWindow would not look for an open window and would build a second one.
    m_context.ToolWindowOpen[m_entry] = true;
    m_window.registerToolWindow(m_entry, this);
}

void FindWindow::closeEvent(QCloseEvent* event)
{
    // The window is deleted later; a find opened before that gets a new one.
    m_closed = true;
    (void)m_window.magneticWindows().RemoveWindow(this);
    m_context.ToolWindowOpen[m_entry] = false;
    QWidget::closeEvent(event);
}

FindWindow* FindWindow::openWindow(AppContext& context, MainWindowServices& window,
                                   AppContext::ToolWindow entry, const std::function<FindWindow*()>& make)
{
    FindWindow* finder = nullptr;
    if (context.ToolWindowOpen[entry]) {
        const QList<FindWindow*> children =
            window.mainWidget()->findChildren<FindWindow*>(QString(), Qt::FindDirectChildrenOnly);
        // A closed window awaiting deletion is still among the children, so m_closed is checked as
        // well as the entry.
        for (FindWindow* open : children) {
            if (open->m_entry == entry && !open->m_closed)
                finder = open;
        }
    }
    if (finder == nullptr) {
        finder = make();
        finder->adjustSize();
        WindowHelpers::CenterWindow(finder);
        (void)window.magneticWindows().AddWindow(finder, window.mainWidget());
    }
    finder->show();
    // Centred on the whole screen, a panel may cover it; and its frame is known only once it is shown.
    WindowHelpers::KeepOnScreen(finder);
    finder->raise();
    finder->activateWindow();
    finder->m_text->setFocus();
    return finder;
}

void FindWindow::reportNotFound(const QString& text, const std::function<void()>& selectFirst)
{
    // This window stays on top and could cover the box. Hiding sends no close event, so the window
    // is not deleted and keeps its flag until it is shown again. selectFirst runs even when there
    // is no message box.
    hide();
    if (m_context.platform.messageBox != nullptr) {
        m_context.platform.messageBox->show(QStringLiteral("Cannot find '") + text + QStringLiteral("'  "),
                                            MessageBox::OkOnly | MessageBox::Information,
                                            m_context.ProductName);
    }
    selectFirst();
    show();
    raise();
    activateWindow();
}

} // namespace quillnest
