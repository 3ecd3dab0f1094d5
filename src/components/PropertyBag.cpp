/*
 * Stores and looks up property values by lower-cased name, leaving defaults out.
 */
#include "components/PropertyBag.h"

namespace vx::components {

Variant PropertyBag::ReadProperty(const QString& name, const Variant& defaultValue) const
{
    const auto found = m_values.constFind(name.toLower());
    return found == m_values.constEnd() ? defaultValue : *found;
}

void PropertyBag::WriteProperty(const QString& name, const Variant& value, const Variant& defaultValue)
{
    // Removing matters when a value returns to its default: after State 2, writing 0 must not
    // leave the 2 behind.
    if (value == defaultValue)
        m_values.remove(name.toLower());
    else
        m_values.insert(name.toLower(), value);
}

} // namespace vx::components
