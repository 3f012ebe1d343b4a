/*
 * Shows one item in a modal form and writes the edited values back through ItemProperties::save.
 * The constructor builds the controls, translates them and fills in the name, insert time and
 * comment. Size and folder are derived from m_itemPath by refreshFileBoxes, which runs when the
 * window becomes active and after a browse. Edits stay in the controls and m_itemPath until save
 * passes them on together with the item's identifier, so leaving the dialog any other way stores
 * nothing.
 */
#include "ui/items/ItemPropertiesDialog.h"

#include "commands/ItemProperties.h"
#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/OkCancelRow.h"
#include "ui/language/LocaleFont.h"
#include "ui/language/ReadLanguage.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quillnest {

namespace {

// The captions of the four boxes with their tags in the language section, in box order.
struct FieldLabel
{
    // Shown until ReadLanguage finds a text for the tag; an empty lookup leaves it in place.
    const char* caption;
    const char* tag;
};
// The position in this table is also the Field value, the grid row and the number in the object
// names, so entry 2 (Size) belongs to SizeField, Text2_2 and Label1_2. Tag 6 is absent because the
// comment label uses it.
constexpr FieldLabel kFieldLabels[ItemPropertiesDialog::kFieldCount] = {
    {"File Name:", "3"}, {"Local File:", "4"}, {"Size:", "5"}, {"Insert time:", "7"}};

// The buddy must exist before the call: an access key in the caption, including a translated one,
// moves the focus to it. Plain text format keeps markup characters in a caption from being read as
// rich text.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const char* tag,
                  QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setProperty(kLanguageTag, QString::fromLatin1(tag));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ItemPropertiesDialog::ItemPropertiesDialog(AppContext& context, CatalogSession& session,
                                           const ItemRecord& item, int hintRow, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_session(session)
    , m_machines(*context.platform.ping, *context.platform.clock)
    , m_fileIndex(item.FileIndex)
    , m_itemPath(item.LocalFile)
    , m_hintRow(hintRow)
{
    // The language files' section for this dialog is named after it.
    setObjectName(QStringLiteral("FilePropterty"));
    // ReadLanguage replaces this title with entry 0 of the section.
    setWindowTitle(QStringLiteral("Propterties"));
    setModal(true);
    resize(480, 300);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        // Only the four line edits are watched, so the comment box keeps its cursor and selection
        // when it gets the focus.
        m_fields[i]->installEventFilter(this);
        grid->addWidget(makeLabel(this, QStringLiteral("Label1_%1").arg(i),
                                  QString::fromLatin1(kFieldLabels[i].caption), kFieldLabels[i].tag,
                                  m_fields[i]),
                        i, 0);
        grid->addWidget(m_fields[i], i, 1);
    }
    // The folder and the size follow the file; only the browse changes them.
    m_fields[FolderField]->setReadOnly(true);
    m_fields[SizeField]->setReadOnly(true);

    m_browse = new QPushButton(QStringLiteral("...."), this);
    m_browse->setObjectName(QStringLiteral("Command1"));
    m_browse->setProperty(kLanguageTag, QStringLiteral("8"));
    grid->addWidget(m_browse, FolderField, 2);

    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Text1"));
    // Tab moves on to the next control instead of typing a tab character into the comment.
    m_comment->setTabChangesFocus(true);
    grid->addWidget(makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Comment:"), "6", m_comment),
                    kFieldCount, 0, Qt::AlignTop);
    // Row 4, below boxes 0 to 3; it spans columns 1 and 2 so that the comment also runs under the
    // browse button.
    grid->addWidget(m_comment, kFieldCount, 1, 1, 2);

    m_identifier = new QLabel(item.FileIndex, this);
    m_identifier->setObjectName(QStringLiteral("Label3"));
    m_identifier->setTextFormat(Qt::PlainText);
    // Hidden explicitly, since a child that was not hidden would appear along with the dialog. The
    // save reads m_fileIndex, not this label.
    m_identifier->setVisible(false);

    const OkCancelRow buttons(this, QStringLiteral("Command2"));
    m_ok = buttons.ok();
    m_cancel = buttons.cancel();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.layout());

    connect(m_browse, &QPushButton::clicked, this, &ItemPropertiesDialog::browse);
    connect(m_ok, &QPushButton::clicked, this, &ItemPropertiesDialog::save);

    // Comes after all controls are built, because it walks the window's children and needs their
    // tags and the dialog's object name.
    ReadLanguage(this, m_context);
    // ReadLanguage sets the font of tagged controls only, and this box has no tag.
    ApplyLocaleFont(m_fields[FileNameField]);

    // The size and folder boxes stay empty here; the first activation fills them.
    m_fields[FileNameField]->setText(item.Filename);
    m_fields[InsertTimeField]->setText(item.InsertTime);
    m_comment->setPlainText(item.Comment);
}

void ItemPropertiesDialog::editProperties(AppContext& context, CatalogSession& session,
                                          const QModelIndex& selectedRow, QWidget* parent)
{
    const ItemListModel& items = session.items();
    // An invalid index is turned away first, then a row past the end: with 5 items, rows 0 to 4
    // pass.
    if (!selectedRow.isValid() || selectedRow.row() >= items.rowCount())
        return;
    ItemPropertiesDialog dialog(context, session, items.item(selectedRow.row()), selectedRow.row(), parent);
    dialog.exec();
}

bool ItemPropertiesDialog::event(QEvent* event)
{
    // Arrives when the dialog first appears and again when the user comes back from another
    // window, so both boxes are worked out anew each time.
    if (event->type() == QEvent::WindowActivate)
        refreshFileBoxes();
    return QDialog::event(event);
}

bool ItemPropertiesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->selectAll();
            // A click places the cursor after the focus arrives; select again once it has.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    // The event goes on to the box; swallowing it here would keep the box from handling its own
    // focus change.
    return QDialog::eventFilter(watched, event);
}

void ItemPropertiesDialog::refreshFileBoxes()
{
    // Both texts come from m_itemPath, so a name typed into the file name box changes neither.
    m_fields[SizeField]->setText(ItemProperties::sizeTextOf(m_itemPath, m_machines));
    m_fields[FolderField]->setText(ItemProperties::folderTextOf(m_itemPath));
}

void ItemPropertiesDialog::browse()
{
    if (m_context.platform.fileDialog == nullptr)
        return;
    const QString chosen = m_context.platform.fileDialog->openFile(ItemProperties::browseTitle(), QString(),
                                                                   ItemProperties::browseFilters(),
                                                                   ItemProperties::kPreselectedFilter);
    // A cancel, or a name that could not be stored, keeps the file shown before.
    if (chosen.isEmpty() || !ItemProperties::isStorablePath(chosen))
        return;
    // Set before the refresh, which reads it. The chosen file's name also replaces whatever was
    // typed in the name box.
    m_itemPath = chosen;
    m_fields[FileNameField]->setText(PathText::GetFileNameFromPath(m_itemPath));
    refreshFileBoxes();
}

void ItemPropertiesDialog::save()
{
    // The path comes from m_itemPath because the folder box does not hold the full path. The name
    // goes in separately, so renaming the item here leaves its path alone.
    const ItemProperties::Values values{m_fields[FileNameField]->text(), m_itemPath,
                                        m_fields[InsertTimeField]->text(), m_comment->toPlainText()};
    const Status saved = ItemProperties::save(m_session, m_fileIndex, values, m_hintRow);
    // The message is shown while the dialog is still open; without a message box the failure shows
    // only in the dialog's result.
    if (!saved && m_context.platform.messageBox != nullptr) {
        m_context.platform.messageBox->show(QStringLiteral("Unkonw Error:") + saved.error().description(),
                                            MessageBox::OkOnly | MessageBox::Exclamation,
                                            QStringLiteral("Error"));
    }
    // A failed save ends with the same result as a cancel, and the typed values go with the
    // dialog.
    if (saved)
        accept();
    else
        reject();
}

} // namespace quillnest
