/*
 * Builds a modal form with two exclusive groups of radio buttons, one for the scope and one for
 * the format. Each button's id in its group is the number of its enum value, so a choice is read
 * back by casting the checked id, and a button is found by casting the other way. The constructor
 * checks one button in each group, and OK only accepts the dialog. The choice lives in the groups
 * alone, so it can still be read after the dialog has closed.
 */
#include "ui/exchange/ExportDialog.h"

#include "ui/common/OkCancelRow.h"
#include "ui/language/ReadLanguage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillnest {

namespace {

// The caller passes the enum value as id; it must be unique within the group, because scope() and
// format() get nothing else back.
QRadioButton* addChoice(QDialog* dialog, QVBoxLayout* layout, QButtonGroup* group, int id, const char* name,
                        const char* caption, const char* tag)
{
    auto* button = new QRadioButton(QString::fromUtf8(caption), dialog);
    button->setObjectName(QString::fromUtf8(name));
    button->setProperty(kLanguageTag, QString::fromUtf8(tag));
    // The ampersand only marks the shortcut letter, so it is taken out of the name a screen reader
    // gets.
    button->setAccessibleName(button->text().remove(u'&'));
    group->addButton(button, id);
    // Indented below the heading it belongs to.
    auto* row = new QHBoxLayout;
    row->addSpacing(16);
    row->addWidget(button, 1);
    layout->addLayout(row);
    return button;
}

QLabel* addHeading(QDialog* dialog, QVBoxLayout* layout, const char* name, const char* caption,
                   const char* tag)
{
    auto* heading = new QLabel(QString::fromUtf8(caption), dialog);
    heading->setObjectName(QString::fromUtf8(name));
    heading->setProperty(kLanguageTag, QString::fromUtf8(tag));
    heading->setAccessibleName(heading->text());
    layout->addWidget(heading);
    return heading;
}

} // namespace

ExportDialog::ExportDialog(const AppContext& context, bool categoryShown, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Export"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_scopes = new QButtonGroup(this);
    m_formats = new QButtonGroup(this);
    QLabel* scopeHeading = addHeading(this, layout, "LabelScope", "Export", "3");
    QRadioButton* current = addChoice(this, layout, m_scopes, int(ExportCommand::Scope::CurrentCategory),
                                      "OptionCategory", "The current category with its sub-categories", "4");
    QRadioButton* whole = addChoice(this, layout, m_scopes, int(ExportCommand::Scope::WholeCatalog),
                                    "OptionCatalog", "The whole catalog", "5");
    layout->addSpacing(8);
    QLabel* formatHeading = addHeading(this, layout, "LabelFormat", "Format", "6");
    QRadioButton* csv = addChoice(this, layout, m_formats, int(ExportFormat::Csv), "OptionCsv",
                                  "CSV (can be imported again)", "7");
    addChoice(this, layout, m_formats, int(ExportFormat::Html), "OptionHtml", "HTML page", "8");
    addChoice(this, layout, m_formats, int(ExportFormat::Efu), "OptionEfu", "EFU file list", "9");
    // A heading hands the focus to its buddy, so the buddy has to be a choice that is enabled:
    // without a category that is the whole catalog.
    scopeHeading->setBuddy(categoryShown ? current : whole);
    formatHeading->setBuddy(csv);

    const OkCancelRow buttons(this, QStringLiteral("Command1"), QStringLiteral("&OK"),
                              QStringLiteral("&Cancel"));
    m_ok = buttons.ok();
    layout->addSpacing(8);
    layout->addLayout(buttons.layout());
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The disabled choice stays in its group, so the check must go to the other one. An exclusive
    // group keeps one button checked from then on, and checkedId() does not fall back to -1.
    current->setEnabled(categoryShown);
    (categoryShown ? current : whole)->setChecked(true);
    csv->setChecked(true);

    // Runs last, when the widgets exist and carry their language tags.
    ReadLanguage(this, context);
}

ExportCommand::Scope ExportDialog::scope() const
{
    return ExportCommand::Scope(m_scopes->checkedId());
}

ExportFormat ExportDialog::format() const
{
    return ExportFormat(m_formats->checkedId());
}

QRadioButton* ExportDialog::scopeButton(ExportCommand::Scope scope) const
{
    // Null when no button was added under that id, since the cast passes a null through.
    return qobject_cast<QRadioButton*>(m_scopes->button(int(scope)));
}

QRadioButton* ExportDialog::formatButton(ExportFormat format) const
{
    return qobject_cast<QRadioButton*>(m_formats->button(int(format)));
}

} // namespace quillnest
