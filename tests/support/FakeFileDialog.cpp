/*
 * Answers dialogs from a scripted list and records what was asked. The calls form a chain,
 * saveFile() to openFile() to openFiles(), where one record is appended and one answer taken; on
 * the way back each caller corrects that last record.
 */
#include "FakeFileDialog.h"

namespace quillnest::test {

FakeFileDialog::FakeFileDialog()
    : ScriptedFake(QStringLiteral("file dialog"))
{}

FakeFileDialog::~FakeFileDialog()
{
    checkNothingLeft();
}

QStringList FakeFileDialog::openFiles(const QString& title, const QString& folder, const QStringList& filters,
                                      int selectedFilter)
{
    m_asked.append({title, folder, filters, selectedFilter, true, QString(), false});
    if (m_answers.isEmpty()) {
        unexpected(QStringLiteral("openFiles(\"%1\")").arg(title));
        return {};
    }
    return m_answers.takeFirst();
}

QString FakeFileDialog::openFile(const QString& title, const QString& folder, const QStringList& filters,
                                 int selectedFilter)
{
    const QStringList chosen = openFiles(title, folder, filters, selectedFilter);
    m_asked.last().several = false;
    // Surplus names are reported, yet the first is still returned; an empty answer becomes a null
    // string, also when the script had run out.
    if (chosen.size() > 1)
        unexpected(QStringLiteral("several files scripted for the one-file dialog \"%1\"").arg(title));
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QString FakeFileDialog::saveFile(const QString& title, const QString& suggested, const QStringList& filters,
                                 const QString& defaultSuffix)
{
    const QString chosen = openFile(title, suggested, filters, 0);
    m_asked.last().save = true;
    m_asked.last().defaultSuffix = defaultSuffix;
    return chosen;
}

} // namespace quillnest::test
