#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace quillnest {

struct AppContext;
class MainForm;

// "Find in categories": a find-next over the category names, in a small tool window that stays on top of
// the main window. The search goes on after the node the tree shows selected, in the order the categories
// were added, and selects what it finds without making it the listed category.
class TreeFind : public QWidget
{
    Q_OBJECT
public:
    explicit TreeFind(MainForm& window);
    ~TreeFind() override;

    // The command behind Ctrl+F in the tree and the toolbar's find button: opens the window, or raises it
    // when it is open already.
    static TreeFind* open(MainForm& window);

    QLineEdit* searchText() const { return m_text; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Selects the next category whose name holds the text; without one, says so and selects the first
    // category.
    void findNext();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainForm& m_window;
    // Kept apart from the window: the main window's children are deleted after its own destructor ran.
    AppContext& m_context;
    bool m_closed = false;
    QLineEdit* m_text = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
