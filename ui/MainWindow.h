#pragma once

#include <QMainWindow>

namespace quillnest {

struct AppContext;

// The program's main window.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

private:
    AppContext& m_context;
};

} // namespace quillnest
