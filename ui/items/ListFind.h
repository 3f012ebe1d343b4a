#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillnest {

struct AppContext;
class MainForm;

// "Find in item(s)": a find-next over one column of the item list, in a small tool window that stays on
// top of the main window while the user goes on working there. It keeps no position of its own: each
// search goes on after the row the list shows selected.
class ListFind : public QWidget
{
    Q_OBJECT
public:
    explicit ListFind(MainForm& window);
    ~ListFind() override;

    // The command behind Ctrl+F in the list and the toolbar's find button: opens the window, or raises it
    // when it is open already.
    static ListFind* open(MainForm& window);

    QLineEdit* searchText() const { return m_text; }
    QComboBox* column() const { return m_column; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Selects the next row whose chosen column holds the text; without one, says so and selects the first
    // row.
    void findNext();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainForm& m_window;
    // Kept apart from the window: the main window's children are deleted after its own destructor ran.
    AppContext& m_context;
    bool m_closed = false;
    QLineEdit* m_text = nullptr;
    QComboBox* m_column = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
