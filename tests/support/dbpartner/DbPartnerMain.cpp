// A second user of a database, for tests that need real locks between
// processes. One command per line on stdin, one answer per line on stdout:
// "ok" with an optional value, or "error NUMBER description".
//
//   open PATH            open the database through the workspace
//   begin | commit | rollback
//   exec SQL [TAB value]...   values: i:123, s:text or null
//   cursor TABLE         open a table cursor on the first row and leave it idle
//   value FIELD          a field of that cursor's current row
//   holdread SQL         step a statement once on a connection of its own and
//                        keep it running: a reader that blocks commits
//   release              finish that statement
//   close | quit
#include "platform/basic/Error.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <iostream>
#include <sqlite3.h>
#include <string>

namespace {

vx::Variant Parameter(const QString& text)
{
    if (text.startsWith(QStringLiteral("i:")))
        return vx::Variant(text.mid(2).toInt());
    if (text.startsWith(QStringLiteral("s:")))
        return vx::Variant(text.mid(2));
    return vx::Variant::Null();
}

} // namespace

int main()
{
    vx::dao::Workspace workspace;
    std::unique_ptr<vx::dao::Database> database;
    std::unique_ptr<vx::dao::Recordset> cursor;
    sqlite3* reader = nullptr;
    sqlite3_stmt* held = nullptr;
    QString path;
    std::string line;
    std::cout << "ready" << std::endl;
    while (std::getline(std::cin, line)) {
        const QString input = QString::fromStdString(line);
        const QString command = input.section(u' ', 0, 0);
        const QString rest = input.section(u' ', 1);
        QString answer = QStringLiteral("ok");
        try {
            if (command == u"open") {
                path = rest;
                database = workspace.OpenDatabase(path);
            } else if (command == u"begin") {
                workspace.BeginTrans();
            } else if (command == u"commit") {
                workspace.CommitTrans();
            } else if (command == u"rollback") {
                workspace.Rollback();
            } else if (command == u"exec") {
                const QStringList parts = rest.split(u'\t');
                QList<vx::Variant> parameters;
                for (qsizetype i = 1; i < parts.size(); ++i)
                    parameters.append(Parameter(parts[i]));
                answer += u' ' + QString::number(database->Execute(parts[0], parameters));
            } else if (command == u"cursor") {
                cursor = database->OpenTable(rest);
            } else if (command == u"value") {
                answer += u' ' + cursor->Value(rest).SafeString();
            } else if (command == u"holdread") {
                sqlite3_open_v2(QFile::encodeName(path).constData(), &reader, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_prepare_v2(reader, rest.toUtf8().constData(), -1, &held, nullptr);
                const int rc = sqlite3_step(held);
                if (rc != SQLITE_ROW)
                    answer = QStringLiteral("error %1 the reader did not start").arg(rc);
            } else if (command == u"release") {
                sqlite3_finalize(held);
                sqlite3_close(reader);
                held = nullptr;
                reader = nullptr;
            } else if (command == u"close") {
                cursor.reset();
                database.reset();
            } else if (command == u"quit") {
                std::cout << "ok" << std::endl;
                return 0;
            } else {
                answer = QStringLiteral("error 0 unknown command ") + command;
            }
        } catch (const vx::Error& error) {
            answer = QStringLiteral("error %1 %2").arg(error.Number()).arg(error.Description());
        }
        std::cout << answer.toStdString() << std::endl;
    }
    return 0;
}
