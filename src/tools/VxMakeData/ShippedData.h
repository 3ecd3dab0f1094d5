// Builds the databases that ship with Vorlex from their sources in content/: the library, the
// samples and the empty user database. Everything goes through the store as the explorer writes
// it: the schema of a new database, rows in transactions, the Cache coloured by the colouring
// server and the Members rows listed by the parser server. Owned by VxMakeData's main.
#pragma once

#include "store/StoreContext.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vx::dao {
class Database;
}

namespace vx::tools {

// An item as written, for the documentation that follows.
struct WrittenItem {
    QString folder;
    QString name;
    int type = 0;
    QString code;
    QStringList publicNames; // the item's Public Members rows, each name once, in table order
};

struct WrittenLibrary {
    QString notes; // plain text of the library's notes
    QList<std::pair<QString, QString>> folders; // name and plain notes, in order
    QList<WrittenItem> items;
};

class ShippedDataBuilder {
public:
    explicit ShippedDataBuilder(store::StoreContext& store);

    // Each throws vx::Error naming the source or step that failed; the target is then removed.
    WrittenLibrary BuildLibrary(const QString& sources, const QString& target);
    void BuildSamples(const QString& sources, const QString& target);
    void BuildUserDatabase(const QString& target);

private:
    std::unique_ptr<dao::Database> NewDatabase(const QString& target);
    void AddProperty(dao::Database& database, const QString& name, const QString& value);
    qint32 AddFolder(dao::Database& database, const QString& name, const QString& notesRtf);
    struct ItemSource {
        QString path;
        int type = 0;
        QString notesRtf;
        QString example;
        QString dependencies;
        QString documentText; // a document's contents, which stand in its notes
    };
    WrittenItem AddItem(dao::Database& database, qint32 categ, const ItemSource& source);
    void AddAttachment(dao::Database& database, qint32 codeId, const QString& path);
    qint32 LastId(dao::Database& database, const QString& table, const QString& field);

    store::StoreContext& m_store;
};

// Plain text and a small HTML page as the rich text that notes hold.
QString PlainTextToRtf(const QString& text);
QString HtmlToRtf(const QString& html);

} // namespace vx::tools
