// Conversions of database field values that may be Null: the readers of code
// database fields use them on every such field.
#pragma once

#include "platform/basic/Variant.h"
#include "services/ErrorSink.h"

namespace vx::services {

class CNull {
public:
    explicit CNull(ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }

    // "" for Null, else the value itself.
    Variant SafeValue(const Variant& value) const;
    // "" for Null, else the value as text; "" (reported) when it does not convert.
    QString SafeString(const Variant& value) const;

private:
    ErrorSink* m_errors;
};

// The largest and the smallest of some values; of equal ones the first is
// kept, and no values give Empty.
class CMinMax {
public:
    explicit CMinMax(ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }
    Variant Max(std::initializer_list<Variant> values) const;
    Variant Min(std::initializer_list<Variant> values) const;

private:
    Variant Pick(std::initializer_list<Variant> values, bool largest, const QString& member) const;
    ErrorSink* m_errors;
};

} // namespace vx::services
