#pragma once

#include "startup/AppContext.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillnest {

class MainWindowServices;

// What the two find windows share: a small tool window over the main window that stays on top, opened at
// most once, with the search text, a find button enabled while the text is not empty and a cancel button.
// Each search is a find-next from what the main window shows selected; without a match the window steps
// aside for the "Cannot find" box and comes back.
class FindWindow : public QWidget
{
    Q_OBJECT
public:
    ~FindWindow() override;

    QLineEdit* searchText() const { return m_text; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Selects the next match in the main window; without one, says so and selects the first entry.
    virtual void findNext() = 0;

protected:
    // The label of the search text, with its name and its number in the window's language section.
    FindWindow(AppContext& context, MainWindowServices& window, AppContext::ToolWindow entry,
               const QString& labelName, const QString& labelText);

    // The window opened already (and not closing), raised; else a new one, centred and glued to the main
    // window while it touches it.
    // `make` builds the window when none is open.
    template <typename Window>
    static Window* openOnce(AppContext& context, MainWindowServices& window, AppContext::ToolWindow entry,
                            const std::function<Window*()>& make)
    {
        return static_cast<Window*>(
            openWindow(context, window, entry, [&make]() -> FindWindow* { return make(); }));
    }

    // After the window has laid out its controls: its language, its open flag, its place among the tool
    // windows that hide and show with the main window.
    void finishSetUp();

    // "Cannot find '<text>'  " with the window out of the way, then selectFirst(), then the window again.
    void reportNotFound(const QString& text, const std::function<void()>& selectFirst);

    void closeEvent(QCloseEvent* event) override;

    // Only while the main window is whole: its children are deleted after its own destructor ran.
    MainWindowServices& m_window;
    AppContext& m_context;
    QLabel* m_label = nullptr;

private:
    static FindWindow* openWindow(AppContext& context, MainWindowServices& window,
                                  AppContext::ToolWindow entry, const std::function<FindWindow*()>& make);

    AppContext::ToolWindow m_entry;
    bool m_closed = false;
    QLineEdit* m_text = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
