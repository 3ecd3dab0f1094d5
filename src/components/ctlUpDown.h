// The spinner: an up and a down arrow that raise and lower a whole number between MinValue
// and MaxValue by Step. It is one vertical scroll bar whose position runs opposite to Value, so
// that the up arrow raises it. Its host (options dialog, print dialog) puts a text box beside
// it and copies Value on every Change. Values are 16-bit; one that does not fit is reported.
#pragma once

#include "components/Component.h"
#include "components/PropertyBag.h"

#include <QWidget>
#include <cstdint>

class QScrollBar;

namespace vx::components {

class ctlUpDown : public QWidget {
    Q_OBJECT
public:
    explicit ctlUpDown(QWidget* parent = nullptr, ErrorReporter report = {});

    void SetErrorReporter(ErrorReporter report) { m_report = std::move(report); }

    std::int32_t Value() const;
    void SetValue(std::int32_t value);
    std::int32_t MinValue() const;
    void SetMinValue(std::int32_t value);
    std::int32_t MaxValue() const;
    void SetMaxValue(std::int32_t value);
    std::int32_t Step() const;
    void SetStep(std::int32_t value);
    bool Enabled() const;
    void SetEnabled(bool value);

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QScrollBar* ScrollBar() const { return m_scroll; }

    // As wide as the style's scroll bar, as high as allowed.
    QSize sizeHint() const override;

    // 480 twips.
    static constexpr int MaximumHeight = 32;

signals:
    void Change();
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ErrorReporter m_report;
    QScrollBar* m_scroll;
};

} // namespace vx::components
