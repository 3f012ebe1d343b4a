#include "ui/common/CTooltip.h"

#include "ui/common/TooltipWindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

namespace quillnest {

CTooltip::CTooltip(QObject* parent)
    : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_visible.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &CTooltip::showTip);
    connect(&m_visible, &QTimer::timeout, this, &CTooltip::hideTip);
}

CTooltip::~CTooltip()
{
    Destroy();
}

TooltipWindow* CTooltip::window() const
{
    return m_window;
}

QWidget* CTooltip::tool() const
{
    return m_window ? m_tool.data() : nullptr;
}

void CTooltip::setIcon(int icon)
{
    m_icon = icon;
    applyTitle();
}

void CTooltip::setTitle(const QString& title)
{
    m_title = title;
    applyTitle();
}

void CTooltip::setForeColor(QRgb colour)
{
    m_foreColor = colour;
    applyColours();
}

void CTooltip::setBackColor(QRgb colour)
{
    m_backColor = colour;
    applyColours();
}

void CTooltip::setTipText(const QString& text)
{
    m_tipText = text;
    if (m_window)
        m_window->setText(m_tipText);
}

void CTooltip::applyTitle()
{
    // A tip that exists takes a new title only together with an icon; a title alone waits for Create.
    if (m_window && !m_title.isEmpty() && m_icon != kNoIcon)
        m_window->setTitle(m_title, m_icon);
}

void CTooltip::applyColours()
{
    if (m_window)
        m_window->setColours(m_backColor, m_foreColor);
}

void CTooltip::Create(QWidget* parent)
{
    Destroy();
    if (!parent)
        return;
    m_tool = parent;
    m_createdCentered = m_centered;
    m_window = new TooltipWindow(parent, m_style == kBalloonStyle);
    if (!m_title.isEmpty() || m_icon != kNoIcon)
        m_window->setTitle(m_title, m_icon);
    m_window->setText(m_tipText);
    m_window->setColours(m_backColor, m_foreColor);
    m_delay.setInterval(std::max(0, m_delayTime));
    m_visible.setInterval(std::max(0, m_visibleTime));
    // The widget's own filters may be running for the event that led here: a filter added to the widget
    // now would have them run again. The application's filters have already seen this event.
    QCoreApplication::instance()->installEventFilter(this);
    m_cursor = QCursor::pos();
    if (parent->isVisible() && parent->rect().contains(parent->mapFromGlobal(m_cursor)))
        m_delay.start();
}

void CTooltip::Destroy()
{
    m_delay.stop();
    m_visible.stop();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    delete m_window.data();
    m_tool = nullptr;
}

void CTooltip::showTip()
{
    m_delay.stop();
    // As the desktop's tips, one without a text stays away, whatever its title.
    if (!m_window || !m_tool || !m_tool->isVisible() || m_tipText.isEmpty())
        return;
    const QPoint target =
        m_createdCentered ? m_tool->mapToGlobal(QPoint(m_tool->width() / 2, m_tool->height())) : m_cursor;
    m_window->showPointingAt(target, m_createdCentered);
    m_visible.start();
}

void CTooltip::hideTip()
{
    m_delay.stop();
    m_visible.stop();
    if (m_window)
        m_window->hide();
}

bool CTooltip::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here, those of widgets half torn down too: the tip is looked at
    // only for the few events of its own widget.
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Hide:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_tool.data() || !m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        m_cursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // A tip that is up stays where it is; a hidden one waits for the mouse to rest again.
        if (!m_window->isVisible())
            m_delay.start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Hide:
        hideTip();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillnest
