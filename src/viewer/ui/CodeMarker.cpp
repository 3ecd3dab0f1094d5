#include "viewer/ui/CodeMarker.h"

#include "pictures/Pictures.h"
#include "platform/basic/Error.h"
#include "platform/timer/Timer.h"

#include <QIcon>
#include <QLabel>
#include <QTimer>

namespace vx::viewer::ui {
namespace {

// The column left of the code is 210 twips (14 pixels) wide: the arrow
// stands inside it, clear of the pane's frame.
constexpr int kArrowPixels = 12;
constexpr int kArrowLeft = 1;
constexpr int kStartDelay = 10;
// Shown, hidden, shown, hidden, shown: the milliseconds each phase lasts.
constexpr int kPhases[] = { 150, 100, 150, 100 };
constexpr int kPhaseCount = static_cast<int>(std::size(kPhases));

} // namespace

CodeMarker::CodeMarker(QWidget& column)
    : QObject(&column)
    , m_arrow(new QLabel(&column))
{
    m_arrow->setObjectName(QStringLiteral("imgArrow"));
    m_arrow->setFixedSize(kArrowPixels, kArrowPixels);
    m_arrow->setPixmap(
        QIcon(pictures::ResourcePath(pictures::viewer::CodeArrow)).pixmap(kArrowPixels, kArrowPixels));
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->hide();
    try {
        m_oTimerArrow = std::make_unique<timer::Timer>(0, [this] { Step(); });
    } catch (const Error&) {
        // Without the timer library the arrow is shown at once, without blinking.
    }
}

CodeMarker::~CodeMarker()
{
    if (m_oTimerArrow)
        m_oTimerArrow->SetInterval(0);
}

void CodeMarker::Show(int y)
{
    m_arrow->move(kArrowLeft, y);
    m_flashes = 0;
    m_step = 0;
    if (!m_oTimerArrow) {
        m_arrow->show();
        m_arrow->raise();
        m_flashes = 1;
        return;
    }
    m_step = 1;
    Wait(kStartDelay);
}

void CodeMarker::Hide()
{
    m_step = 0;
    if (m_oTimerArrow)
        m_oTimerArrow->SetInterval(0);
    m_arrow->hide();
}

bool CodeMarker::IsShown() const
{
    return !m_arrow->isHidden();
}

void CodeMarker::Step()
{
    m_oTimerArrow->SetInterval(0);
    if (m_step == 0)
        return;
    // Odd steps show, even ones hide; the last shown phase stays.
    const bool show = m_step % 2 == 1;
    m_arrow->setVisible(show);
    if (show) {
        m_arrow->raise();
        ++m_flashes;
    }
    if (m_step > kPhaseCount) {
        m_step = 0;
        return;
    }
    Wait(kPhases[m_step - 1]);
    ++m_step;
}

void CodeMarker::Wait(int milliseconds)
{
    m_oTimerArrow->SetInterval(milliseconds);
}

} // namespace vx::viewer::ui
