// Databases with a branch in them, and the nodes that the explorer's build
// would show for it, for the tests of the row operations.
#pragma once

#include "StoreFixture.h"

#include <QByteArray>

namespace vx::test {

class RowsTest : public StoreTest {
protected:
    // Opens a new database and gives it a built root node (its tag cleared).
    int OpenBuilt(const QString& name);
    // A folder row and its node under parentKey (a database or folder node).
    QString Folder(const QString& parentKey, const QString& name, const QString& notes = {});
    // An item row with a routine, an attachment and designer bytes, and its node.
    QString Item(const QString& folderKey, const QString& name, int type = 2);

    qint64 Count(int index, const QString& sql, const QList<Variant>& parameters = {});
    // Rows whose owner is gone: Members and Attachments without their item,
    // items without their folder, folders without their parent.
    qint64 Orphans(int index);
    QString Log() const;

    static QByteArray Bytes(const QString& seed);
};

} // namespace vx::test
