#include "ui/items/ListFind.h"

#include "commands/ItemSearch.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/WindowHelpers.h"
#include "ui/common/cMagneticWnd.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/language/ReadLanguage.h"
#include "ui/mainwindow/MainForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>

namespace quillnest {

namespace {

const char* const kTag = "tag";

} // namespace

ListFind::ListFind(MainForm& window)
    : QWidget(&window, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_window(window)
    , m_context(window.context())
{
    setObjectName(QStringLiteral("List_Find"));
    setWindowTitle(QStringLiteral("Find in item(s)"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* findLabel = new QLabel(QStringLiteral("Find"), this);
    findLabel->setObjectName(QStringLiteral("lblFind"));
    findLabel->setProperty(kTag, QStringLiteral("3"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    findLabel->setBuddy(m_text);

    auto* inLabel = new QLabel(QStringLiteral("In"), this);
    inLabel->setObjectName(QStringLiteral("lblIn"));
    inLabel->setProperty(kTag, QStringLiteral("4"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("Combo1"));
    inLabel->setBuddy(m_column);
    const ItemListModel& items = window.session().items();
    for (int column = ItemListModel::AliasColumn; column < ItemListModel::kColumnCount; ++column)
        m_column->addItem(items.headerData(column, Qt::Horizontal).toString());
    m_column->setCurrentIndex(0);

    m_find = new QPushButton(QStringLiteral("OK"), this);
    m_find->setObjectName(QStringLiteral("Command1_0"));
    m_find->setProperty(kTag, QStringLiteral("1"));
    m_find->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1_1"));
    m_cancel->setProperty(kTag, QStringLiteral("2"));

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_text, 0, 1);
    fields->addWidget(inLabel, 1, 0);
    fields->addWidget(m_column, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // Only an empty text is refused; spaces are trimmed when the search runs.
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_find->setEnabled(!text.isEmpty()); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        if (m_find->isEnabled())
            findNext();
    });
    connect(m_find, &QPushButton::clicked, this, &ListFind::findNext);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    ReadLanguage(this, window.context());
    window.context().ToolWindowOpen[AppContext::FindInItemsWindow] = true;
    window.registerToolWindow(AppContext::FindInItemsWindow, this);
}

ListFind::~ListFind()
{
    if (!m_closed)
        m_context.ToolWindowOpen[AppContext::FindInItemsWindow] = false;
}

void ListFind::closeEvent(QCloseEvent* event)
{
    // The window is deleted later; a find opened before that gets a new one.
    m_closed = true;
    (void)m_window.magneticWindows().RemoveWindow(this);
    m_context.ToolWindowOpen[AppContext::FindInItemsWindow] = false;
    QWidget::closeEvent(event);
}

ListFind* ListFind::open(MainForm& window)
{
    ListFind* finder = nullptr;
    if (window.context().ToolWindowOpen[AppContext::FindInItemsWindow]) {
        for (ListFind* open : window.findChildren<ListFind*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!open->m_closed)
                finder = open;
        }
    }
    if (finder == nullptr) {
        finder = new ListFind(window);
        finder->adjustSize();
        WindowHelpers::CenterWindow(finder);
        // Glued to the main window while it touches it.
        (void)window.magneticWindows().AddWindow(finder, &window);
    }
    finder->show();
    finder->raise();
    finder->activateWindow();
    finder->m_text->setFocus();
    return finder;
}

void ListFind::findNext()
{
    QTreeView* list = m_window.list();
    CatalogSession& session = m_window.session();
    const ItemListModel& items = session.items();
    const QString text = m_text->text().trimmed();
    const QModelIndex selected = m_window.itemInteraction().selectedRow();

    // One row is selected by the search, not added to what the user had selected.
    const QAbstractItemView::SelectionMode mode = list->selectionMode();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto selectRow = [&](int row) {
        const QModelIndex index = items.index(row, ItemListModel::AliasColumn);
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        list->scrollTo(index);
    };

    const int found = ItemSearch::findInItems(items, text, m_column->currentIndex(),
                                              selected.isValid() ? selected.row() : -1);
    if (found >= 0) {
        list->setFocus();
        selectRow(found);
        activateWindow();
    } else {
        hide();
        if (m_context.platform.messageBox != nullptr) {
            m_context.platform.messageBox->show(
                QStringLiteral("Cannot find '") + text + QStringLiteral("'  "),
                MessageBox::OkOnly | MessageBox::Information, m_context.ProductName);
        }
        if (items.rowCount() > 0)
            selectRow(0);
        show();
        raise();
        activateWindow();
    }
    list->setSelectionMode(mode);
}

} // namespace quillnest
