/*
 * Sets up an empty 900 by 600 window titled with the context's product name, a space and its
 * edition.
 */
#include "ui/MainWindow.h"

#include "startup/AppContext.h"

namespace quillnest {

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(m_context.ProductName + QLatin1Char(' ') + m_context.ProductEdition);
    resize(900, 600);
}

} // namespace quillnest
