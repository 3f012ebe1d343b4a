/*
 * Lists the clipboard's files with check boxes and imports the checked ones into the current
 * category. Each row's text is the full path, which serves as display, as import argument and as
 * the record compared with the next clipboard content. A clipboard change rebuilds the list only
 * if the paths differ. Importing takes off as many checked rows as the import reports done, and a
 * failure leaves the others ready for another try.
 */
#include "ui/items/InputDialog.h"

#include "fileinfo/PathText.h"
#include "items/FileImport.h"
#include "platform/Clipboard.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/language/ReadLanguage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillnest {

InputDialog::InputDialog(AppContext& context, CatalogSession& session, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_session(session)
{
    setObjectName(QStringLiteral("inputDialog"));
    setWindowTitle(QStringLiteral("Import files from the clipboard"));
    setModal(true);
    resize(520, 340);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setProperty(kLanguageTag, QStringLiteral("4"));
    m_list->setHeaderLabels({QStringLiteral("Name")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setProperty(kLanguageTag, QStringLiteral("5"));
    // A file's name is shown as it is, also when it looks like markup.
    m_label->setTextFormat(Qt::PlainText);

    m_selectAll = new QCheckBox(QStringLiteral("Select &All"), this);
    m_selectAll->setObjectName(QStringLiteral("Check1"));
    m_selectAll->setProperty(kLanguageTag, QStringLiteral("3"));

    m_insert = new QPushButton(QStringLiteral("&Insert"), this);
    m_insert->setObjectName(QStringLiteral("Command1_0"));
    m_insert->setProperty(kLanguageTag, QStringLiteral("1"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1_1"));
    m_cancel->setProperty(kLanguageTag, QStringLiteral("2"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addStretch();
    buttons->addWidget(m_insert);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_label);
    layout->addLayout(buttons);

    // Uses clicked, which setChecked does not emit, so resetting the box by code leaves the rows
    // alone.
    connect(m_selectAll, &QCheckBox::clicked, this, &InputDialog::setAllChecked);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { rowClicked(row); });
    connect(m_insert, &QPushButton::clicked, this, &InputDialog::insertChecked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    ReadLanguage(this, m_context);
    // refresh uses the clipboard without a test of its own; both ways to it lie behind this check.
    // Without a clipboard the list stays empty.
    if (m_context.platform.clipboard != nullptr) {
        // The dialog's life bounds the connection, so listening ends when it goes.
        connect(m_context.platform.clipboard, &Clipboard::changed, this, &InputDialog::refresh);
        refresh();
    }
}

void InputDialog::importFromClipboard(AppContext& context, CatalogSession& session, QWidget* parent)
{
    // A failed category check ends the command before a dialog is built.
    if (!FileImport::checkCategory(context, session))
        return;
    InputDialog dialog(context, session, parent);
    dialog.exec();
}

// Gives the paths in row order, checked or not, for comparison with the clipboard.
QStringList InputDialog::listedPaths() const
{
    QStringList paths;
    paths.reserve(m_list->topLevelItemCount());
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        paths.append(m_list->topLevelItem(i)->text(0));
    return paths;
}

// Leaves folders out before comparing, so a copy that differs only by a folder changes nothing.
// The comparison respects order: the same files in another order rebuild the list.
void InputDialog::refresh()
{
    QStringList files;
    for (const QString& path : m_context.platform.clipboard->files()) {
        // A name whose attributes cannot be read is taken for a file.
        if (!QFileInfo(path).isDir())
            files.append(path);
    }
    // The clipboard reports every copy, also of the files already listed; those keep their check marks.
    if (files == listedPaths())
        return;
    // Deletes the rows along with their check marks. With a and b listed and a checked, a
    // clipboard holding a, b and c gives three unchecked rows.
    m_list->clear();
    m_label->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(files.size());
    for (const QString& path : std::as_const(files)) {
        auto* row = new QTreeWidgetItem(QStringList{path});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // A tree row shows a check box only once it has a check state, so the unchecked state is
        // set explicitly.
        row->setCheckState(0, Qt::Unchecked);
        rows.append(row);
    }
    m_list->addTopLevelItems(rows);
}

void InputDialog::setAllChecked(bool checked)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void InputDialog::rowClicked(QTreeWidgetItem* row)
{
    if (row != nullptr)
        m_label->setText(PathText::GetFileNameFromPath(row->text(0)));
}

void InputDialog::insertChecked()
{
    // Without a current category nothing is imported and no row leaves; only the reset of Select
    // All at the end still applies.
    if (!m_session.panels().currentCategory().isEmpty()) {
        QStringList checked;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
                checked.append(m_list->topLevelItem(i)->text(0));
        }
        const FileImport::Outcome outcome = FileImport::importFiles(m_context, m_session, checked);
        // The rows dealt with leave; those from a failure on stay here, checked, to show what did not go in.
        int left = outcome.done;
        // The index moves on only past a row that stays, since removing row i brings the next one
        // to i. With A checked, B unchecked, C checked and one done, A goes, the count reaches 0
        // and C stays checked.
        for (int i = 0; i < m_list->topLevelItemCount() && left > 0;) {
            if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked) {
                // takeTopLevelItem hands over ownership of the row, so it must be deleted here.
                delete m_list->takeTopLevelItem(i);
                --left;
            } else {
                ++i;
            }
        }
        // The label may name a row that has just left.
        m_label->clear();
        FileImport::reportOutcome(m_context, m_session, outcome);
        // Returns before the reset below, which would otherwise clear the check marks of the rows
        // not imported.
        if (outcome.failure)
            return;
    }
    if (m_selectAll->isChecked()) {
        // Emits no clicked signal, so the remaining rows are unchecked by the explicit call after
        // it.
        m_selectAll->setChecked(false);
        setAllChecked(false);
    }
}

} // namespace quillnest
