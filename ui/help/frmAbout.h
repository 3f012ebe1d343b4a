#pragma once

#include <QDialog>

namespace quillnest {

struct AppContext;
class AddressLabel;

// The About box: the product's name, edition and version, the platform it was built for and where to reach
// its makers. The two addresses open the web page and a feedback mail; their captions do nothing.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    frmAbout(const AppContext& ctx, QWidget* parent = nullptr);

    // Shows the box modally until it is closed.
    static void showModal(const AppContext& ctx, QWidget* parent);

    // "For " and the platform this build is for, e.g. "For Linux".
    static QString platformLine();

private:
    const AppContext& m_ctx;
};

} // namespace quillnest
