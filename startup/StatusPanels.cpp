#include "startup/StatusPanels.h"

namespace quillnest {

StatusPanels::StatusPanels(QObject* parent)
    : QObject(parent)
{
    m_texts[CategoryPath] = QStringLiteral("Category :");
    m_texts[ObjectCount] = objectCountText(0);
}

void StatusPanels::setText(Panel panel, const QString& text)
{
    if (m_texts[panel] == text)
        return;
    m_texts[panel] = text;
    emit textChanged(panel, text);
}

QString StatusPanels::categoryText(const QString& nameOrPath)
{
    return QStringLiteral("Category : ") + nameOrPath;
}

void StatusPanels::showNoCategory()
{
    setText(CategoryPath, categoryText(QString()));
    setText(CategoryKey, QString());
    setText(ObjectCount, objectCountText(0));
}

QString StatusPanels::objectCountText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" Objects");
}

} // namespace quillnest
