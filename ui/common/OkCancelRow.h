#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace quillnest {

// The OK and Cancel buttons at the bottom right of a dialog. OK is the default button and does what its
// dialog connects it to; Cancel rejects the dialog. The buttons are named `<controlName>_0` and `_1` and
// take their captions from the language keys "1" and "2" of the dialog's section.
class OkCancelRow
{
public:
    OkCancelRow(QDialog* dialog, const QString& controlName, const QString& okCaption = QStringLiteral("OK"),
                const QString& cancelCaption = QStringLiteral("Cancel"));

    QPushButton* ok() const { return m_ok; }
    QPushButton* cancel() const { return m_cancel; }
    // The row, for the dialog's own layout to take.
    QHBoxLayout* layout() const { return m_layout; }

private:
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QHBoxLayout* m_layout;
};

} // namespace quillnest
