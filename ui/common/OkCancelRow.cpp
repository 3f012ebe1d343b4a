/*
 * Creates both buttons as children of the dialog and puts them behind a stretch in a layout that
 * has no parent until the dialog takes it into its own.
 */
#include "ui/common/OkCancelRow.h"

#include "ui/language/ReadLanguage.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace quillnest {

OkCancelRow::OkCancelRow(QDialog* dialog, const QString& controlName, const QString& okCaption,
                         const QString& cancelCaption)
    : m_ok(new QPushButton(okCaption, dialog))
    , m_cancel(new QPushButton(cancelCaption, dialog))
    , m_layout(new QHBoxLayout)
{
    m_ok->setObjectName(controlName + QStringLiteral("_0"));
    m_ok->setProperty(kLanguageTag, QStringLiteral("1"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(controlName + QStringLiteral("_1"));
    m_cancel->setProperty(kLanguageTag, QStringLiteral("2"));
    m_layout->addStretch();
    m_layout->addWidget(m_ok);
    m_layout->addWidget(m_cancel);
    // Only Cancel is connected here; OK stays without effect until the dialog connects it.
    QObject::connect(m_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace quillnest
