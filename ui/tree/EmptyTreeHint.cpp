/*
 * Keeps a label stretched over an item view's viewport and shows it only while the view's model
 * has no top-level rows. The viewport's events drive the size and reveal a swapped model, while
 * the model's own signals drive visibility. Both paths end in one check that also sets the view's
 * accessible description.
 */
#include "ui/tree/EmptyTreeHint.h"

#include "ui/language/ReadLanguage.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>

namespace quillnest {

namespace {
constexpr int kMargin = 8;
} // namespace

EmptyTreeHint::EmptyTreeHint(QAbstractItemView* view)
    : QLabel(view->viewport())
    , m_view(view)
{
    setObjectName(QStringLiteral("lblEmptyTree"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setMargin(kMargin);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::PlaceholderText);
    setText(QStringLiteral("No categories yet: make one with Add, or open a saved catalog with Load Database "
                           "(Ctrl+L)."));
    setProperty(kLanguageTag, QStringLiteral("42"));
    setAccessibleName(text());
    view->viewport()->installEventFilter(this);
    follow(view->model());
}

bool EmptyTreeHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        setGeometry(m_view->viewport()->rect());
    // The view may be handed another model; the hint follows the one shown.
    if (m_view->model() != m_model)
        follow(m_view->model());
    return QLabel::eventFilter(watched, event);
}

void EmptyTreeHint::follow(QAbstractItemModel* model)
{
    // The pointer is already null if the old model was destroyed. Otherwise its signals are cut,
    // so a model no longer shown can't trigger the check.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model != nullptr) {
        // These two signals share one pointer type and fit in a single list; the two below have
        // other signatures.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &EmptyTreeHint::showWhileEmpty);
        connect(model, &QAbstractItemModel::modelReset, this, &EmptyTreeHint::showWhileEmpty);
        connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyTreeHint::showWhileEmpty);
    }
    // Sized here too, since a new model brings no resize event of its own.
    setGeometry(m_view->viewport()->rect());
    showWhileEmpty();
}

void EmptyTreeHint::translated()
{
    showWhileEmpty();
}

void EmptyTreeHint::showWhileEmpty()
{
    // Only root rows count: one category with five children gives 1, and no model counts as empty.
    const bool empty = m_model == nullptr || m_model->rowCount() == 0;
    setVisible(empty);
    m_view->setAccessibleDescription(empty ? text() : QString());
}

} // namespace quillnest
