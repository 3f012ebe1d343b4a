/*
 * Builds the search form and runs one search for each findNext call. The text, the chosen column
 * and the list's selected row go to ItemSearch::findInList, and the row it returns is selected in
 * the list, which makes it the starting point of the next call. Events may run during the search,
 * so findNext checks that the list and this window still exist before it uses members again.
 */
#include "ui/items/ListFind.h"

#include "commands/ItemSearch.h"
#include "items/ItemListModel.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/language/ReadLanguage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillnest {

ListFind::ListFind(AppContext& context, CatalogSession& session, MainWindowServices& window, QTreeView* list)
    : FindWindow(context, window, AppContext::FindInItemsWindow, QStringLiteral("lblFind"),
                 QStringLiteral("Find"))
    , m_session(session)
    , m_list(list)
{
    setObjectName(QStringLiteral("List_Find"));
    setWindowTitle(QStringLiteral("Find in item(s)"));

    auto* inLabel = new QLabel(QStringLiteral("In"), this);
    inLabel->setObjectName(QStringLiteral("lblIn"));
    inLabel->setProperty(kLanguageTag, QStringLiteral("4"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("Combo1"));
    inLabel->setBuddy(m_column);
    const ItemListModel& items = m_session.items();
    // The entries begin at AliasColumn, so the box's index counts from there: entry 0 is
    // AliasColumn and entry 1 the column after it. findNext passes on this index, not a model
    // column number.
    for (int column = ItemListModel::AliasColumn; column < ItemListModel::kColumnCount; ++column)
        m_column->addItem(items.headerData(column, Qt::Horizontal).toString());
    m_column->setCurrentIndex(0);

    auto* fields = new QGridLayout;
    fields->addWidget(m_label, 0, 0);
    fields->addWidget(searchText(), 0, 1);
    fields->addWidget(inLabel, 1, 0);
    fields->addWidget(m_column, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findButton());
    buttons->addWidget(cancelButton());
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    finishSetUp();
}

ListFind* ListFind::open(AppContext& context, CatalogSession& session, MainWindowServices& window,
                         QTreeView* list)
{
    return openOnce<ListFind>(context, window, AppContext::FindInItemsWindow,
                              [&] { return new ListFind(context, session, window, list); });
}

void ListFind::findNext()
{
    const ItemListModel& items = m_session.items();
    const QString text = searchText()->text().trimmed();
    const QModelIndex selected = ItemListInteraction::selectedRow(m_list);

    // One row is selected by the search, not added to what the user had selected.
    const QAbstractItemView::SelectionMode mode = m_list->selectionMode();
    // Changing the mode leaves the present selection alone, but every return that still has a list
    // must put the old mode back.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto selectRow = [&](int row) {
        const QModelIndex index = items.index(row, ItemListModel::AliasColumn);
        // The row becomes current as well as selected, so ItemListInteraction::selectedRow finds
        // it at the next search.
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        m_list->scrollTo(index);
    };

    // A long list is read with the window answering, and a cancel leaves the selection as it was. The
    // window may be gone once its events have run.
    const QPointer<ListFind> self(this);
    // A local pointer, because m_list cannot be read once this window is destroyed.
    const QPointer<QTreeView> list(m_list);
    const ItemSearch::Found search = ItemSearch::findInList(m_session, text, m_column->currentIndex(),
                                                            selected.isValid() ? selected.row() : -1,
                                                            m_context.platform.busy, m_context.ProductName);
    // Tested first, since the branch below still uses the list. If this window is gone, only
    // locals such as list and mode may be touched there, not m_list or selectRow, which reads
    // members.
    if (list == nullptr)
        return;
    const int found = search.row;
    if (self == nullptr || search.canceled) {
        list->setSelectionMode(mode);
        return;
    }
    if (found >= 0) {
        // The list takes the focus within its own window, then activateWindow makes the find
        // window the active one.
        m_list->setFocus();
        selectRow(found);
        activateWindow();
    } else {
        reportNotFound(text, [&] {
            // An empty list has no row 0 to fall back on, so its selection is left alone.
            if (items.rowCount() > 0)
                selectRow(0);
        });
    }
    m_list->setSelectionMode(mode);
}

} // namespace quillnest
