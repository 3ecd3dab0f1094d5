// Storing one item through the browser control: its CodeChunks row with the
// coloured cache, the designer companion and the routine rows, into a folder
// of one of the control's open databases. The store wizard calls it once per
// component inside a transaction of its own.
#pragma once

#include <QString>

namespace vx::addin {

class BrowserDatabases;

struct CodeItemToStore {
    // A component file when getContent, else the item's name.
    QString sName;
    int iType = 0;
    bool fGetContent = false;
    QString Contents;
    QString DesignerFileName;
    QString ProjectName;
    QString DepString;
    QString CompName;
};

// Nothing happens unless parentKey is a folder node. The name is made free
// among the folder's items; failures are reported and the run goes on. True
// when the row was stored; a component file that cannot be read stores none.
bool AddCodeItemToDb(BrowserDatabases& browser, const QString& parentKey, const CodeItemToStore& item);

// Removes a file written for an item; "" names none.
void RemoveItemFile(const QString& path);

} // namespace vx::addin
