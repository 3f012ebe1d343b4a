/*
 * Shows one tip at a time in a modal window and draws another on request. The constructor builds
 * the widgets, seeds the shared random source and then loads the file, in that order, since the
 * loading is handed the same source. The loaded tips and the current one are kept in m_tips;
 * loading and stepping change it, and DisplayCurrentTip copies the result to the label. The
 * context is held by reference and must outlive the window.
 */
#include "ui/help/frmTip.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "startup/AppContext.h"
#include "startup/DataFiles.h"
#include "ui/common/Icons.h"
#include "ui/language/ReadLanguage.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillnest {

namespace {

constexpr int kPictureSide = 48;
constexpr int kTipWidth = 320;

} // namespace

frmTip::frmTip(const AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the day"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(Icons::windowIcon().pixmap(kPictureSide, kPictureSide));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* heading = new QLabel(QStringLiteral("Do you konw..."), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setProperty(kLanguageTag, QStringLiteral("3"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    // A tip is the file's text, never markup.
    m_tipText = new QLabel(this);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_tipText->setMinimumWidth(kTipWidth);
    // Keeps room for four lines even when the tip is short: with a line height of 16 pixels the
    // label is at least 64 high.
    m_tipText->setMinimumHeight(4 * fontMetrics().height());
    m_tipText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* next = new QPushButton(QStringLiteral("&Next Tip"), this);
    next->setObjectName(QStringLiteral("cmdNextTip"));
    next->setProperty(kLanguageTag, QStringLiteral("1"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdOK"));
    close->setProperty(kLanguageTag, QStringLiteral("2"));
    close->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1);
    layout->addWidget(heading, 0, 1);
    layout->addWidget(m_tipText, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    layout->addLayout(buttons, 2, 0, 1, 2);
    // Only the tip's row grows when the window is made taller.
    layout->setRowStretch(1, 1);

    connect(next, &QPushButton::clicked, this, &frmTip::nextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Comes before the tips are loaded, so the tip label is still empty at this point.
    ReadLanguage(this, m_ctx);
    // Seeded once as the window loads; "&Next Tip" goes on from there.
    if (m_ctx.platform.random) {
        // The system time stands in when the context has no clock. A context with a clock decides
        // the seed, which makes the draw repeatable under a fixed time.
        const qint64 now = m_ctx.platform.clock ? m_ctx.platform.clock->now().toMSecsSinceEpoch()
                                                : QDateTime::currentMSecsSinceEpoch();
        m_ctx.platform.random->seed(quint64(now));
    }
    if (!LoadTips(DataFiles::tipsFile(m_ctx.ProgramFolder)))
        m_tipText->setText(QStringLiteral("File ") + DataFiles::tipsFileName() +
                           QStringLiteral(" not found ? "));
}

void frmTip::showModal(const AppContext& ctx, QWidget* parent)
{
    frmTip window(ctx, parent);
    window.exec();
}

// Gives false without reading the file when there is no random source. On failure the label is
// left alone, and it is the constructor that puts the message there.
bool frmTip::LoadTips(const QString& file)
{
    if (!m_ctx.platform.random)
        return false;
    if (!m_tips.LoadTips(file, *m_ctx.platform.random))
        return false;
    DisplayCurrentTip();
    return true;
}

void frmTip::DisplayCurrentTip()
{
    // Keeps currentText() from being asked for a tip when none is loaded, and leaves a message
    // already in the label standing.
    if (m_tips.tips().isEmpty())
        return;
    m_tipText->setText(m_tips.currentText());
}

// Goes on with the sequence seeded in the constructor; seeding again here would restart it from
// the clock at each click.
void frmTip::nextTip()
{
    if (!m_ctx.platform.random)
        return;
    m_tips.next(*m_ctx.platform.random);
    DisplayCurrentTip();
}

} // namespace quillnest
