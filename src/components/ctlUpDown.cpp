/*
 * Presents a vertical scroll bar as a spinner by mirroring its position within its range. The bar
 * holds all the numeric state; the accessors convert to and from it, and setters narrow their
 * numbers to 16 bits through Fit. Any move of the bar, by the user or by SetValue, comes back
 * through valueChanged and leaves as Change. The property bag methods bypass the mirroring and
 * store the bar's raw position.
 */
#include "components/ctlUpDown.h"

#include "platform/basic/Variant.h"

#include <QScrollBar>
#include <QStyle>

namespace vx::components {
namespace {

const QString kClass = QStringLiteral("ctlUpDown.");

std::int16_t Fit(std::int32_t value)
{
    return Variant(static_cast<double>(value)).ToInteger();
}

} // namespace

ctlUpDown::ctlUpDown(QWidget* parent, ErrorReporter report)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_scroll(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("ctlUpDown"));
    m_scroll->setObjectName(QStringLiteral("VScroll1"));
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_scroll);
    setMaximumHeight(MaximumHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The lambda reads m_report at each change, so a reporter set later takes effect without
    // connecting again.
    connect(m_scroll, &QScrollBar::valueChanged, this,
        [this] { Guarded(m_report, kClass + QStringLiteral("VScroll1_Change"), [&] { emit Change(); }); });
    InitProperties();
}

std::int32_t ctlUpDown::Value() const
{
    // With a range of 0 to 10, position 3 gives 7. The up arrow moves the bar to 2, and Value
    // becomes 8.
    return m_scroll->maximum() + m_scroll->minimum() - m_scroll->value();
}

void ctlUpDown::SetValue(std::int32_t value)
{
    // The bar clamps what it is given: in a range of 0 to 10, writing 12 asks for position -2,
    // which becomes 0, so Value reads 10.
    Guarded(m_report, kClass + QStringLiteral("Value"),
        [&] { m_scroll->setValue(Fit(m_scroll->maximum() + m_scroll->minimum() - value)); });
    emit PropertyChanged(QStringLiteral("Value"));
}

std::int32_t ctlUpDown::MinValue() const
{
    return m_scroll->minimum();
}

// Qt keeps the minimum at or below the maximum: writing a minimum above it lifts the maximum.
void ctlUpDown::SetMinValue(std::int32_t value)
{
    Guarded(m_report, kClass + QStringLiteral("MinValue"), [&] { m_scroll->setMinimum(Fit(value)); });
    emit PropertyChanged(QStringLiteral("MinValue"));
}

std::int32_t ctlUpDown::MaxValue() const
{
    return m_scroll->maximum();
}

void ctlUpDown::SetMaxValue(std::int32_t value)
{
    // Moving a limit shifts Value even if the bar stays put: at position 0, raising the maximum
    // from 0 to 10 makes Value 10 without a Change. Set the limits first, then Value.
    Guarded(m_report, kClass + QStringLiteral("MaxValue"), [&] { m_scroll->setMaximum(Fit(value)); });
    emit PropertyChanged(QStringLiteral("MaxValue"));
}

std::int32_t ctlUpDown::Step() const
{
    return m_scroll->singleStep();
}

void ctlUpDown::SetStep(std::int32_t value)
{
    Guarded(m_report, kClass + QStringLiteral("Step"), [&] {
        // Converted once, before either setter, so that a number that does not fit leaves both
        // steps as they were.
        const std::int16_t step = Fit(value);
        m_scroll->setSingleStep(step);
        // Page keys and clicks beside the slider then move as far as the arrows do.
        m_scroll->setPageStep(step);
    });
    emit PropertyChanged(QStringLiteral("Step"));
}

bool ctlUpDown::Enabled() const
{
    // This is the bar's effective state, so it is also false while the spinner or a parent of it
    // is disabled.
    return m_scroll->isEnabled();
}

void ctlUpDown::SetEnabled(bool value)
{
    Guarded(m_report, kClass + QStringLiteral("Enabled"), [&] { m_scroll->setEnabled(value); });
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void ctlUpDown::InitProperties()
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_InitProperties"), [&] {
        m_scroll->setRange(0, 0);
        m_scroll->setValue(0);
        m_scroll->setSingleStep(1);
        m_scroll->setPageStep(1);
    });
}

void ctlUpDown::ReadProperties(const PropertyBag& bag)
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_ReadProperties"), [&] {
        // The limits must come before the position: while the range is still 0 to 0, a stored
        // position of 5 would be clamped to 0.
        m_scroll->setMinimum(bag.ReadProperty(QStringLiteral("MinValue"), Variant(0)).ToInteger());
        m_scroll->setMaximum(bag.ReadProperty(QStringLiteral("MaxValue"), Variant(0)).ToInteger());
        const std::int16_t step = bag.ReadProperty(QStringLiteral("Step"), Variant(1)).ToInteger();
        m_scroll->setSingleStep(step);
        m_scroll->setPageStep(step);
        m_scroll->setValue(bag.ReadProperty(QStringLiteral("Value"), Variant(0)).ToInteger());
        m_scroll->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), Variant(true)).ToBool());
    });
}

void ctlUpDown::WriteProperties(PropertyBag& bag) const
{
    Guarded(m_report, kClass + QStringLiteral("UserControl_WriteProperties"), [&] {
        // This is the bar's position, not Value(), and ReadProperties puts it back unmirrored. The
        // defaults passed here match those in ReadProperties; change them together.
        bag.WriteProperty(QStringLiteral("Value"), Variant(m_scroll->value()), Variant(0));
        bag.WriteProperty(QStringLiteral("MinValue"), Variant(m_scroll->minimum()), Variant(0));
        bag.WriteProperty(QStringLiteral("MaxValue"), Variant(m_scroll->maximum()), Variant(0));
        bag.WriteProperty(QStringLiteral("Step"), Variant(m_scroll->singleStep()), Variant(1));
        bag.WriteProperty(QStringLiteral("Enabled"), Variant(m_scroll->isEnabled()), Variant(true));
    });
}

QSize ctlUpDown::sizeHint() const
{
    return { m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll), MaximumHeight };
}

void ctlUpDown::resizeEvent(QResizeEvent* event)
{
    Quietly([&] {
        // The nested resize enters this handler again with the height already at the limit, so it
        // goes no deeper.
        if (height() > MaximumHeight)
            resize(width(), MaximumHeight);
        m_scroll->setGeometry(0, 0, width(), height());
    });
    QWidget::resizeEvent(event);
}

} // namespace vx::components
