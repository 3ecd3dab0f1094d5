/*
 * Turns Null into empty text and picks the extreme of several values. Conversions and comparisons
 * run under Guarded with the object's error sink, and each result variable lives outside the
 * guarded step, so a failure leaves it as it was.
 */
#include "services/CNull.h"

namespace vx::services {

Variant CNull::SafeValue(const Variant& value) const
{
    return value.IsNull() ? Variant(QString()) : value;
}

QString CNull::SafeString(const Variant& value) const
{
    if (value.IsNull())
        return {};
    QString text;
    Guarded(m_errors, QStringLiteral("CNull.SafeString"), [&] { text = value.ToString(); });
    return text;
}

namespace {

// Visual Basic's comparison of two values: numbers by value, anything else as
// text by character codes. Null compares with nothing.
int Compare(const Variant& a, const Variant& b)
{
    // Numeric text is left out here and compares as text: the numbers 10 and 9 order by value, but
    // the strings "10" and "9" put "10" first.
    if (a.IsNumeric() && b.IsNumeric() && a.GetType() != Variant::Type::String
        && b.GetType() != Variant::Type::String) {
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.GetType() == Variant::Type::Date && b.GetType() == Variant::Type::Date)
        return a.ToDate() < b.ToDate() ? -1 : (b.ToDate() < a.ToDate() ? 1 : 0);
    return a.ToString().compare(b.ToString(), Qt::CaseSensitive);
}

} // namespace

Variant CMinMax::Pick(std::initializer_list<Variant> values, bool largest, const QString& member) const
{
    Variant result;
    // Each value is guarded separately, so one that cannot be compared is passed over and the rest
    // still count. Empty marks "nothing picked yet", so a leading Empty gives way to the next
    // value.
    for (const Variant& value : values)
        Guarded(m_errors, member, [&] {
            if (result.IsEmpty()) {
                result = value;
                return;
            }
            const int order = Compare(value, result);
            if (largest ? order > 0 : order < 0)
                result = value;
        });
    return result;
}

Variant CMinMax::Max(std::initializer_list<Variant> values) const
{
    return Pick(values, true, QStringLiteral("CMinMax.Max"));
}

Variant CMinMax::Min(std::initializer_list<Variant> values) const
{
    return Pick(values, false, QStringLiteral("CMinMax.Min"));
}

} // namespace vx::services
