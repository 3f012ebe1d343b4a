#pragma once

#include "exchange/CatalogExport.h"
#include "exchange/ExportCommand.h"

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace quillnest {

struct AppContext;

// What "Export..." writes: the category shown with its sub-categories, or the whole catalog, and in which
// format. The choice alone: the command asks for the file once the dialog is accepted.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    // Without a category shown only the whole catalog can be chosen.
    ExportDialog(const AppContext& context, bool categoryShown, QWidget* parent = nullptr);

    ExportCommand::Scope scope() const;
    ExportFormat format() const;

    QRadioButton* scopeButton(ExportCommand::Scope scope) const;
    QRadioButton* formatButton(ExportFormat format) const;
    QPushButton* okButton() const { return m_ok; }

private:
    QButtonGroup* m_scopes = nullptr;
    QButtonGroup* m_formats = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace quillnest
