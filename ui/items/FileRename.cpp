/*
 * Edits one item's alias in a modal box and stores it through ItemAlias. The static entry point
 * reads the selected row and hands its identifier, alias and row number to the dialog, so a later
 * change of selection does not redirect the save. Each edit of the text decides whether OK can be
 * pressed, and saving applies the same test again before it writes. The dialog closes itself only
 * after the store has succeeded.
 */
#include "ui/items/FileRename.h"

#include "commands/ItemAlias.h"
#include "items/ItemListModel.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/OkCancelRow.h"
#include "ui/language/ReadLanguage.h"

#include <QEvent>
#include <QLineEdit>
#include <QModelIndex>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillnest {

namespace {

constexpr int kSelectOneItemMessage = 40;

} // namespace

FileRename::FileRename(AppContext& context, CatalogSession& session, const QString& fileIndex,
                       const QString& alias, int hintRow, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_session(session)
    , m_fileIndex(fileIndex)
    , m_hintRow(hintRow)
{
    setObjectName(QStringLiteral("FileRename"));
    setWindowTitle(QStringLiteral("Rename"));
    setModal(true);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setMinimumWidth(320);

    const OkCancelRow buttons(this, QStringLiteral("Command1"));
    m_ok = buttons.ok();
    m_cancel = buttons.cancel();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons.layout());

    connect(m_text, &QLineEdit::textChanged, this, &FileRename::textChanged);
    connect(m_ok, &QPushButton::clicked, this, &FileRename::save);

    // Runs before the accessible name is set, because that name copies the caption as it stands at
    // that moment.
    ReadLanguage(this, m_context);
    // The box has no label of its own; the window's caption says what it holds.
    m_text->setAccessibleName(windowTitle());
    m_text->setText(alias);
    // setText emits textChanged only when the text differs. An empty alias leaves the new box
    // unchanged, so without this call OK would keep its initial enabled state.
    textChanged(alias);
}

void FileRename::editAlias(AppContext& context, CatalogSession& session, const QModelIndex& selectedRow,
                           QWidget* parent)
{
    const ItemListModel& items = session.items();
    if (items.rowCount() == 0)
        return;
    // Rows count from 0: with 3 items, row 2 passes and row 3 gets the message.
    if (!selectedRow.isValid() || selectedRow.row() >= items.rowCount()) {
        (void)Messages::show(context, kSelectOneItemMessage, QStringLiteral("Please select ONE item only!"),
                             MessageBox::OkOnly | MessageBox::Exclamation);
        return;
    }
    const ItemRecord& item = items.item(selectedRow.row());
    FileRename dialog(context, session, item.FileIndex, item.DefineName, selectedRow.row(), parent);
    dialog.exec();
}

bool FileRename::event(QEvent* event)
{
    // Comes with each activation, also on return from another window, so typing then replaces the
    // whole alias.
    if (event->type() == QEvent::WindowActivate) {
        m_text->setFocus(Qt::ActiveWindowFocusReason);
        m_text->selectAll();
    }
    return QDialog::event(event);
}

void FileRename::textChanged(const QString& text)
{
    m_ok->setEnabled(ItemAlias::isAcceptable(text));
}

void FileRename::save()
{
    // save is public and can be called without the button, so the disabled OK alone does not keep
    // out an unacceptable alias.
    if (!ItemAlias::isAcceptable(m_text->text()))
        return;
    const Status saved = ItemAlias::saveAlias(m_session, m_fileIndex, m_text->text(), m_hintRow);
    if (!saved) {
        if (m_context.platform.messageBox != nullptr) {
            m_context.platform.messageBox->show(
                QStringLiteral("Error %1: %2").arg(saved.error().number()).arg(saved.error().description()),
                MessageBox::OkOnly | MessageBox::Exclamation, m_context.ProductName);
        }
        return;
    }
    accept();
}

} // namespace quillnest
