// The registry file's text form (docs/registry.md): a header, one line per key
// and per value, and a trailer with a line count and a SHA-256 of everything
// before it, so that a cut or damaged file is recognised before it is used.
#pragma once

#include "platform/registry/KeyTree.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace vx::registry::detail {

// Thrown by ReadRegistryText; what() is unused, Reason() says what is wrong in
// words for the damage report.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(QString reason);
    const QString& Reason() const { return m_reason; }

private:
    QString m_reason;
};

QByteArray WriteRegistryText(const KeyTree& tree);

// Fills tree, which must be empty, or throws FormatError.
void ReadRegistryText(const QByteArray& text, KeyTree& tree);

} // namespace vx::registry::detail
