#include "ui/tree/TreeFind.h"

#include "commands/ItemSearch.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryTreeModel.h"
#include "ui/common/WindowHelpers.h"
#include "ui/common/cMagneticWnd.h"
#include "ui/language/ReadLanguage.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillnest {

namespace {

const char* const kTag = "tag";

} // namespace

TreeFind::TreeFind(MainForm& window)
    : QWidget(&window, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_window(window)
    , m_context(window.context())
{
    setObjectName(QStringLiteral("Tree_Find"));
    setWindowTitle(QStringLiteral("Find in categories"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* findLabel = new QLabel(QStringLiteral("Find:"), this);
    findLabel->setObjectName(QStringLiteral("Label1"));
    findLabel->setProperty(kTag, QStringLiteral("3"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    findLabel->setBuddy(m_text);

    m_find = new QPushButton(QStringLiteral("OK"), this);
    m_find->setObjectName(QStringLiteral("Command1_0"));
    m_find->setProperty(kTag, QStringLiteral("1"));
    m_find->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Command1_1"));
    m_cancel->setProperty(kTag, QStringLiteral("2"));

    auto* field = new QHBoxLayout;
    field->addWidget(findLabel);
    field->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_find);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);

    // Spaces count: a category name may begin or end with them.
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_find->setEnabled(!text.isEmpty()); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        if (m_find->isEnabled())
            findNext();
    });
    connect(m_find, &QPushButton::clicked, this, &TreeFind::findNext);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    ReadLanguage(this, window.context());
    window.context().ToolWindowOpen[AppContext::FindInCategoriesWindow] = true;
    window.registerToolWindow(AppContext::FindInCategoriesWindow, this);
}

TreeFind::~TreeFind()
{
    if (!m_closed)
        m_context.ToolWindowOpen[AppContext::FindInCategoriesWindow] = false;
}

void TreeFind::closeEvent(QCloseEvent* event)
{
    // The window is deleted later; a find opened before that gets a new one.
    m_closed = true;
    (void)m_window.magneticWindows().RemoveWindow(this);
    m_context.ToolWindowOpen[AppContext::FindInCategoriesWindow] = false;
    QWidget::closeEvent(event);
}

TreeFind* TreeFind::open(MainForm& window)
{
    TreeFind* finder = nullptr;
    if (window.context().ToolWindowOpen[AppContext::FindInCategoriesWindow]) {
        for (TreeFind* open : window.findChildren<TreeFind*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!open->m_closed)
                finder = open;
        }
    }
    if (finder == nullptr) {
        finder = new TreeFind(window);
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

void TreeFind::findNext()
{
    QTreeView* view = m_window.tree();
    const CategoryTreeModel& tree = m_window.session().tree();
    const QString text = m_text->text();
    const QItemSelectionModel* selection = view->selectionModel();
    const QModelIndex current = selection->currentIndex();
    const QModelIndex selected =
        current.isValid() && selection->isSelected(current) ? current : QModelIndex();

    // The list keeps the category it shows: the node is selected without being taken as a click.
    const auto selectNode = [&](const QModelIndex& node) {
        for (QModelIndex above = node.parent(); above.isValid(); above = above.parent())
            view->expand(above);
        m_window.categoryInteraction().selectQuietly(node);
        view->scrollTo(node);
    };

    const QModelIndex found = ItemSearch::findInCategories(tree, text, selected);
    if (found.isValid()) {
        view->setFocus();
        selectNode(found);
        activateWindow();
        return;
    }
    hide();
    if (m_context.platform.messageBox != nullptr) {
        m_context.platform.messageBox->show(QStringLiteral("Cannot find '") + text + QStringLiteral("'  "),
                                            MessageBox::OkOnly | MessageBox::Information,
                                            m_context.ProductName);
    }
    // The first in the order the search walks, so the next search goes on from there.
    const QList<QModelIndex> nodes = tree.nodesInCollectionOrder();
    if (!nodes.isEmpty())
        selectNode(nodes.constFirst());
    show();
    raise();
    activateWindow();
}

} // namespace quillnest
