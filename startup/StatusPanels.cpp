/*
 * Keeps the panel texts and builds them from two replaceable words. Changes made after
 * construction go through setText, which stores the text before it emits textChanged, so a slot
 * that reads text() sees the new value. setWords finds the panels to rewrite by matching the old
 * words in the stored texts.
 */
#include "startup/StatusPanels.h"

namespace quillnest {

namespace {

const QString kCategory = QStringLiteral("Category : ");
const QString kObjects = QStringLiteral(" Objects");

} // namespace

StatusPanels::StatusPanels(QObject* parent)
    : QObject(parent)
    , m_category(kCategory)
    , m_objects(kObjects)
{
    // Before any category was shown the word stands alone.
    m_texts[CategoryPath] = m_category.trimmed();
    m_texts[ObjectCount] = objectCountText(0);
}

void StatusPanels::setText(Panel panel, const QString& text)
{
    // An equal text emits nothing, so repeated calls cost the listeners no work.
    if (m_texts[panel] == text)
        return;
    m_texts[panel] = text;
    emit textChanged(panel, text);
}

QString StatusPanels::categoryText(const QString& nameOrPath) const
{
    return m_category + nameOrPath;
}

void StatusPanels::showNoCategory()
{
    setText(CategoryPath, categoryText(QString()));
    setText(CategoryKey, QString());
    setText(ObjectCount, objectCountText(0));
}

QString StatusPanels::objectCountText(qsizetype count) const
{
    return QString::number(count) + m_objects;
}

void StatusPanels::setWords(const QString& category, const QString& objects)
{
    const QString oldCategory = m_category;
    const QString oldObjects = m_objects;
    m_category = category.isEmpty() ? kCategory : category;
    m_objects = objects.isEmpty() ? kObjects : objects;

    // A progress text in the first panel has neither word and stays.
    const QString path = m_texts[CategoryPath];
    // "Category : Birds" with the new word "Kategorie : " drops its first 11 characters and
    // becomes "Kategorie : Birds".
    if (path.startsWith(oldCategory))
        setText(CategoryPath, m_category + path.mid(oldCategory.size()));
    else if (path == oldCategory.trimmed())
        setText(CategoryPath, m_category.trimmed());
    // "3 Objects" loses the 8 characters of " Objects", leaving "3" for the new word.
    const QString count = m_texts[ObjectCount];
    if (count.endsWith(oldObjects))
        setText(ObjectCount, count.left(count.size() - oldObjects.size()) + m_objects);
}

} // namespace quillnest
