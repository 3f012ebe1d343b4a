#pragma once

#include "ScriptedFake.h"
#include "platform/FileDialog.h"

#include <QList>

namespace quillnest::test {

// Each scripted answer is the list of files the user picks; an empty list is a cancel. A dialog for one
// file must be scripted with at most one.
class FakeFileDialog : public FileDialog, public ScriptedFake
{
public:
    struct Asked
    {
        QString title;
        QString folder;
        QStringList filters;
        int selectedFilter = 0;
        // Whether the dialog let the user choose several files.
        bool several = true;
        // A save dialog's suffix for a name typed without one; empty for an open dialog.
        QString defaultSuffix;
        bool save = false;
    };

    FakeFileDialog();
    ~FakeFileDialog() override;

    void expect(const QStringList& chosen) { m_answers.append(chosen); }

    QStringList openFiles(const QString& title, const QString& folder, const QStringList& filters,
                          int selectedFilter) override;
    QString openFile(const QString& title, const QString& folder, const QStringList& filters,
                     int selectedFilter) override;
    // Takes the scripted answer as an open dialog does: the one path the user typed or picked.
    QString saveFile(const QString& title, const QString& suggested, const QStringList& filters,
                     const QString& defaultSuffix) override;

    const QList<Asked>& asked() const { return m_asked; }

protected:
    int pendingAnswers() const override { return int(m_answers.size()); }

private:
    QList<QStringList> m_answers;
    QList<Asked> m_asked;
};

} // namespace quillnest::test
