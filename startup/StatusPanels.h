#pragma once

#include <QObject>
#include <QString>

namespace quillnest {

// The three status-bar panels, which the program uses as shared state: the first shows the current
// category's path or a command's progress, the second holds the key of the category the list shows (empty
// when none is current), the third the number of listed items. The main window only shows them.
class StatusPanels : public QObject
{
    Q_OBJECT
public:
    enum Panel
    {
        CategoryPath = 0,
        CategoryKey = 1,
        ObjectCount = 2,
        PanelCount = 3
    };

    explicit StatusPanels(QObject* parent = nullptr);

    QString text(Panel panel) const { return m_texts[panel]; }
    void setText(Panel panel, const QString& text);

    // The current category's key, as commands read it back.
    QString currentCategory() const { return m_texts[CategoryKey]; }

    // "3 Objects", in the window's language.
    QString objectCountText(qsizetype count) const;
    // The first panel's text for a category's name or path: "Category : " and the name.
    QString categoryText(const QString& nameOrPath) const;
    // The two words the panels are built from, as the window's language gives them; an empty one keeps the
    // English word. The panels showing the words already are rewritten in the new ones.
    void setWords(const QString& category, const QString& objects);
    // No category current: "Category : ", no key, "0 Objects".
    void showNoCategory();

signals:
    void textChanged(int panel, const QString& text);

private:
    QString m_texts[PanelCount];
    QString m_category;
    QString m_objects;
};

} // namespace quillnest
