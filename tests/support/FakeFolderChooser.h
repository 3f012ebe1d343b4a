#pragma once

#include "ScriptedFake.h"
#include "platform/FolderChooser.h"

#include <QStringList>

namespace quillnest::test {

// Each scripted answer is the folder the user picks; empty text is a cancel.
class FakeFolderChooser : public FolderChooser, public ScriptedFake
{
public:
    FakeFolderChooser();
    ~FakeFolderChooser() override;

    void expect(const QString& folder) { m_answers.append(folder); }
    QString chooseFolder(const QString& title) override;
    int timesAsked() const { return m_asked; }

protected:
    int pendingAnswers() const override { return int(m_answers.size()); }

private:
    QStringList m_answers;
    int m_asked = 0;
};

} // namespace quillnest::test
