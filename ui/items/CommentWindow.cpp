#include "ui/items/CommentWindow.h"

#include "commands/ItemComment.h"
#include "items/ItemDrops.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/MainWindowServices.h"
#include "ui/common/Twips.h"
#include "ui/common/WindowHelpers.h"
#include "ui/common/cMagneticWnd.h"
#include "ui/language/ReadLanguage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillnest {

namespace {

// The window's size when it opens, in twips like the main window's.
constexpr double kInitialWidth = 4800;
constexpr double kInitialHeight = 3600;

} // namespace

CommentWindow::CommentWindow(AppContext& context, CatalogSession& session, MainWindowServices& window)
    : QWidget(window.mainWidget(), Qt::Tool)
    , m_context(context)
    , m_session(session)
    , m_window(window)
{
    setObjectName(QStringLiteral("Filelist_Comment"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips::toPixels(kInitialWidth, logicalDpiX()), Twips::toPixels(kInitialHeight, logicalDpiY()));

    // A plain-text box: a comment that looks like markup stays the characters the user typed.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setProperty(kLanguageTag, QStringLiteral("3"));
    m_text->setTabChangesFocus(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1_0"));
    m_ok->setProperty(kLanguageTag, QStringLiteral("1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1_1"));
    m_cancel->setProperty(kLanguageTag, QStringLiteral("2"));

    // The box takes all the room the buttons leave, also after a resize.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CommentWindow::save);
    // Cancel has nothing to do: the catalog and the window stay as they are, and the window stays open.

    ItemListModel& items = m_session.items();
    connect(&items, &QAbstractItemModel::modelReset, this, &CommentWindow::dropItem);
    connect(&items, &QAbstractItemModel::rowsRemoved, this, &CommentWindow::itemRowsRemoved);

    ReadLanguage(this, m_context);
    // On a narrow screen the right-hand place beside the main window is partly off screen, its buttons
    // out of reach.
    QWidget* main = m_window.mainWidget();
    const QRect frame = frameGeometry();
    const QRect place =
        WindowHelpers::besideWindow(frame.size(), main->frameGeometry(), WindowHelpers::availableArea(main));
    if (place.size() != frame.size())
        resize(size() - (frame.size() - place.size()));
    move(place.topLeft());
    // Placed flush with the main window where there is room, so it is glued to it from the start.
    (void)m_window.magneticWindows().AddWindow(this, main);
}

QString CommentWindow::commentCaption() const
{
    return m_session.items()
        .headerData(ItemListModel::CommentColumn, Qt::Horizontal, Qt::DisplayRole)
        .toString();
}

void CommentWindow::showItem(int row)
{
    const ItemListModel& items = m_session.items();
    if (row >= 0 && row < items.rowCount()) {
        const ItemRecord& item = items.item(row);
        m_fileIndex = item.FileIndex;
        m_captionSuffix = QStringLiteral("(") + item.DefineName + QStringLiteral(")");
        m_comment = item.Comment;
    } else {
        m_fileIndex.clear();
        m_captionSuffix = QStringLiteral("()");
        m_comment.clear();
    }
    m_text->setPlainText(m_comment);
    setWindowTitle(commentCaption() + m_captionSuffix);
    m_text->setAccessibleName(windowTitle());
}

void CommentWindow::dropItem()
{
    m_fileIndex.clear();
    m_captionSuffix.clear();
    m_comment.clear();
    m_text->clear();
    setWindowTitle(commentCaption());
    m_text->setAccessibleName(windowTitle());
}

void CommentWindow::itemRowsRemoved()
{
    if (!m_fileIndex.isEmpty() && m_session.items().rowOf(m_fileIndex) < 0)
        dropItem();
}

void CommentWindow::save()
{
    const Result<ItemComment::Outcome> saved =
        ItemComment::save(m_session, m_fileIndex, m_text->toPlainText());
    if (!saved) {
        if (m_context.platform.messageBox != nullptr)
            m_context.platform.messageBox->show(ItemDrops::failureText(saved.error()),
                                                MessageBox::OkOnly | MessageBox::Exclamation,
                                                m_context.ProductName);
        return;
    }
    if (saved.value() == ItemComment::Outcome::Saved)
        m_comment = m_text->toPlainText().trimmed();
}

void CommentWindow::closeEvent(QCloseEvent* event)
{
    m_fileIndex.clear();
    m_captionSuffix.clear();
    m_comment.clear();
    (void)m_window.magneticWindows().RemoveWindow(this);
    event->accept();
    emit unloaded();
}

} // namespace quillnest
