// What the parser tests share: running a text through a parser object and
// comparing the records it gives with the rows a case expects.
#pragma once

#include "parser/RoutineScanner.h"
#include "parser/VBRoutineParser.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace vx::parser::test {

// name, type and position of one record, as the scanner must write it
struct Expected {
    const char* name;
    const char* type;
    qint64 position;
};

inline QString Module(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list.join(QStringLiteral("\r\n"));
}

inline QString Records(const QString& text, qint32 defaultPublic = 0)
{
    VBRoutineParser parser;
    parser.SetDefaultPublic(defaultPublic);
    parser.SetTextIn(text);
    return parser.TextOut();
}

inline void ExpectRecords(
    const QString& text, const std::vector<Expected>& expected, qint32 defaultPublic = 0)
{
    const QString out = Records(text, defaultPublic);
    EXPECT_EQ(out.size() % RoutineRecordLength, 0) << "records are 285 characters each";
    const QList<RoutineRecord> found = ReadRoutineRecords(out);
    ASSERT_EQ(static_cast<size_t>(found.size()), expected.size()) << text.toStdString() << "\ngave\n"
                                                                  << out.toStdString();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const Expected& want = expected[static_cast<size_t>(i)];
        EXPECT_EQ(found[i].name, QString::fromUtf8(want.name))
            << "record " << i << " of " << text.toStdString();
        EXPECT_EQ(found[i].type, QString::fromUtf8(want.type))
            << "record " << i << " of " << text.toStdString();
        EXPECT_EQ(found[i].position, want.position) << "record " << i << " of " << text.toStdString();
    }
}

} // namespace vx::parser::test
