#pragma once

#include <QString>

namespace quillnest {

// Message boxes by the program's style numbers: buttons 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No, plus
// 16 critical, 32 question, 48 exclamation or 64 information icon. The answer is the pressed button.
class MessageBox
{
public:
    enum Style
    {
        OkOnly = 0,
        OkCancel = 1,
        YesNoCancel = 3,
        YesNo = 4,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64,
    };
    enum Answer
    {
        Ok = 1,
        Cancel = 2,
        Yes = 6,
        No = 7
    };

    virtual ~MessageBox() = default;
    virtual int show(const QString& text, int style, const QString& title) = 0;
};

} // namespace quillnest
