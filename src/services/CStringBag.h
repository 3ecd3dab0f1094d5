// A small name/value store kept as one text, so that it fits in a tree node's
// tag: entries "NAME=value" each ended by a TAB, names in upper case. A name
// matches only a whole entry name (at the start or after a TAB), so BUTTON
// never finds CTLBUTTON. Failures raise ObjectError(18201) "CStringBag
// component failure", Source "<program>.CStringBag".
#pragma once

#include <QString>

namespace vx::services {

class CStringBag {
public:
    const QString& Contents() const { return m_contents; }
    void SetContents(const QString& contents) { m_contents = contents; } // unchecked
    void Clear() { m_contents.clear(); }

    QString ReadItem(const QString& name) const; // "" when absent
    void RemoveItem(const QString& name);
    // Replaces an entry of the name, which moves to the end. A TAB in the name
    // or the value, or "=" in the name, would corrupt the bag and raises.
    void WriteItem(const QString& name, const QString& value);

private:
    qsizetype Find(const QString& name) const;

    QString m_contents;
};

} // namespace vx::services
