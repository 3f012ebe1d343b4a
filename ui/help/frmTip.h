#pragma once

#include "localisation/Tips.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillnest {

struct AppContext;

// The tip of the day: one tip of the tips file at a time, another picked at random on "&Next Tip". It reads
// the tips each time it loads and writes nothing.
class frmTip : public QDialog
{
    Q_OBJECT
public:
    // Loads the window: its language, the generator seeded from the clock, the tips of TIPOFDAY.TXT in the
    // program folder.
    frmTip(const AppContext& ctx, QWidget* parent = nullptr);

    // Shows the window modally until it is closed.
    static void showModal(const AppContext& ctx, QWidget* parent);

    // Reads the tips and shows a first one; false when the file is missing or unreadable.
    bool LoadTips(const QString& file);
    // Shows tip CurrentTip; without tips the label keeps its text.
    void DisplayCurrentTip();
    const Tips& tips() const { return m_tips; }

private:
    void nextTip();

    const AppContext& m_ctx;
    Tips m_tips;
    QLabel* m_tipText = nullptr;
};

} // namespace quillnest
