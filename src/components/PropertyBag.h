// The host's property bag of a user control: design-time properties stored under the
// property's own name. A value equal to its default is not stored, and a missing one reads as
// the default, so a bag written by one version loads in the next.
#pragma once

#include "platform/basic/Variant.h"

#include <QHash>
#include <QString>

namespace vx::components {

class PropertyBag {
public:
    Variant ReadProperty(const QString& name, const Variant& defaultValue) const;
    void WriteProperty(const QString& name, const Variant& value, const Variant& defaultValue);

    bool Contains(const QString& name) const { return m_values.contains(name.toLower()); }

private:
    // Property names ignore letter case.
    QHash<QString, Variant> m_values;
};

} // namespace vx::components
