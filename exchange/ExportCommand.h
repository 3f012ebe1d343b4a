#pragma once

#include "exchange/CatalogExport.h"

#include <QString>

namespace quillnest {

struct AppContext;
class CatalogSession;

// "Export...", once its dialog has chosen the scope and the format: the save-file dialog, the export under a
// progress with Cancel while the session's commands are held, and what the user is told of it. The file
// takes its name only once it is whole, so a failure or a cancel leaves no file under the chosen name.
class ExportCommand
{
public:
    enum class Scope
    {
        // The category shown, with its sub-categories.
        CurrentCategory,
        WholeCatalog
    };

    ExportCommand(const AppContext& ctx, CatalogSession& session);

    // Asks for the file and exports into it; the file written, or empty text when nothing was (a cancel
    // anywhere, a failure, no category shown for that scope).
    QString run(ExportFormat format, Scope scope);
    // The export into the file, told to the user; whether the file was written.
    bool exportTo(const QString& target, ExportFormat format, Scope scope);

private:
    const AppContext& m_ctx;
    CatalogSession& m_session;
};

} // namespace quillnest
