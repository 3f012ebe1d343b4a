#include "ui/language/ReadLanguage.h"

#include "localisation/LanguageFiles.h"
#include "startup/AppContext.h"
#include "ui/language/LocaleFont.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTreeWidget>
#include <QWidget>

namespace quillnest {

namespace {

const QString kMainWindowSection = QStringLiteral("MainForm");
const QString kListHeaderSection = QStringLiteral("listview_header");
const QString kListName = QStringLiteral("ListView1");
// The first list column takes no header text from the file: it holds the item icons.
constexpr int kFirstTranslatedColumn = 2;

// "&" marks the next character as access key and "&&" is a literal "&"; neither marker is spoken.
QString withoutAccessKeys(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size())
                text += caption.at(++i);
            continue;
        }
        text += caption.at(i);
    }
    return text;
}

// One translation run. It has no failure path, so it shows no error box: a lookup hands back text or nothing
// and Qt's setters cannot fail, so every step runs to the end.
class WindowTranslation
{
public:
    WindowTranslation(QWidget* window, const AppContext& ctx)
        : m_window(window)
        , m_section(window->objectName())
        , m_programFolder(ctx.ProgramFolder)
        , m_language(ctx.CurrentLanguage)
    {}

    void run()
    {
        if (m_section == kMainWindowSection) {
            translateListHeaders();
        } else {
            const QString caption = text(m_section, QStringLiteral("0"));
            m_window->setWindowTitle(caption);
            m_window->setAccessibleName(withoutAccessKeys(caption));
        }
        m_visited.insert(m_window);
        visitContents(m_window);
    }

private:
    QString text(const QString& section, const QString& key) const
    {
        return LanguageFiles::lookup(m_programFolder, m_language, section, key);
    }

    void translateListHeaders()
    {
        auto* list = m_window->findChild<QAbstractItemView*>(kListName);
        if (list == nullptr || list->model() == nullptr)
            return;
        QAbstractItemModel* model = list->model();
        const int columns = model->columnCount();
        for (int column = kFirstTranslatedColumn; column <= columns; ++column) {
            model->setHeaderData(column - 1, Qt::Horizontal,
                                 text(kListHeaderSection, QString::number(column)), Qt::DisplayRole);
        }
    }

    void visit(QObject* object)
    {
        if (object == nullptr || m_visited.contains(object))
            return;
        m_visited.insert(object);
        translate(object);
        visitContents(object);
    }

    void visitContents(QObject* object)
    {
        for (QObject* child : object->children()) {
            // A dialog parented to this window is a window of its own; a menu is a window only to pop up.
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr)
                continue;
            visit(child);
        }
        // Actions are shown by widgets that need not own them, and a menu hangs off its action.
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            for (QAction* action : widget->actions())
                visit(action);
        }
        if (auto* action = qobject_cast<QAction*>(object))
            visit(action->menu<QMenu*>());
    }

    void translate(QObject* control)
    {
        const QString tag = control->property(kLanguageTag).toString();
        if (tag.isEmpty())
            return;
        ApplyLocaleFont(control);

        auto* action = qobject_cast<QAction*>(control);
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* list = qobject_cast<QTreeWidget*>(control);
        if (action == nullptr && label == nullptr && button == nullptr && list == nullptr)
            return;
        const QString caption = text(m_section, tag);
        if (caption.isEmpty())
            return;
        if (action != nullptr) {
            action->setText(caption);
            translateButtonsOf(action, caption);
        } else if (list != nullptr) {
            list->headerItem()->setText(0, caption);
        } else if (label != nullptr) {
            label->setText(caption);
            label->setAccessibleName(withoutAccessKeys(caption));
        } else {
            button->setText(caption);
            button->setAccessibleName(withoutAccessKeys(caption));
        }
    }

    // A toolbar's button shows its action's caption but was given its own name and tip, which a new caption
    // must replace.
    static void translateButtonsOf(QAction* action, const QString& caption)
    {
        const QString spoken = withoutAccessKeys(caption).trimmed();
        bool shownOnButton = false;
        for (QObject* shown : action->associatedObjects()) {
            if (auto* button = qobject_cast<QAbstractButton*>(shown)) {
                button->setAccessibleName(spoken);
                shownOnButton = true;
            }
        }
        if (shownOnButton)
            action->setToolTip(spoken);
    }

    QWidget* m_window;
    QString m_section;
    QString m_programFolder;
    QString m_language;
    QSet<QObject*> m_visited;
};

} // namespace

void ReadLanguage(QWidget* window, const AppContext& ctx)
{
    if (window == nullptr)
        return;
    WindowTranslation(window, ctx).run();
}

} // namespace quillnest
