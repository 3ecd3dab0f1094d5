/*
 * Puts one raw value at a time into the registry and reads it back through the settings service
 * with a default of some type, then checks which of the two comes out. A stored value that cannot
 * be read as the default's type gives the default; one that can comes back with the type it was
 * stored in, unconverted. The cases share one value name, so each overwrites the one before and is
 * read before the next is stored.
 */
#include "../services/ServicesFixture.h"
#include "services/CAppSettings.h"

namespace vx::test {
namespace {

using registry::Root;
using registry::Value;

const QString kBranch = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\");

class SettingsOfTheWrongKindTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
    }
    void Store(const Value& value)
    {
        // Writes past the settings service, so that text or a DWord can lie under the name
        // whatever type the default has.
        registry->SetValue(
            Root::LocalMachine, kBranch + QStringLiteral("Settings"), QStringLiteral("V"), value);
    }
    Variant Read(const Variant& defaultValue)
    {
        return context->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("V"), defaultValue);
    }
};

TEST_F(SettingsOfTheWrongKindTest, AValueThatCannotBeReadAsTheDefaultsKindGivesTheDefault)
{
    struct Case {
        const char* name;
        Value stored;
        Variant defaultValue;
        Variant expected;
    };
    const QDateTime date(QDate(2026, 12, 21), QTime(12, 0));
    // "70000" is a number but above 32767, the top of qint16, so the Integer case gives 5; "12"
    // fits a Long and comes back as the text "12".
    const Case cases[] = {
        { "text for a truth value", Value::String(QStringLiteral("sometimes")), Variant(true),
            Variant(true) },
        { "text for a Long", Value::String(QStringLiteral("wide")), Variant(qint32(2)), Variant(qint32(2)) },
        { "text for an Integer", Value::String(QStringLiteral("70000")), Variant(qint16(5)),
            Variant(qint16(5)) },
        { "text for a Double", Value::String(QStringLiteral("big")), Variant(9.0), Variant(9.0) },
        { "text for a date", Value::String(QStringLiteral("yesterday")), Variant(date), Variant(date) },
        // What can be read as the kind comes back as stored.
        { "truth text", Value::String(QStringLiteral("False")), Variant(true),
            Variant(QStringLiteral("False")) },
        { "number text", Value::String(QStringLiteral("12")), Variant(qint32(2)),
            Variant(QStringLiteral("12")) },
        { "number for a truth value", Value::DWord(0), Variant(true), Variant(qint32(0)) },
        { "number for text", Value::DWord(7), Variant(QStringLiteral("x")), Variant(qint32(7)) },
        { "any text for text", Value::String(QStringLiteral("wide")), Variant(QStringLiteral("x")),
            Variant(QStringLiteral("wide")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        const Variant read = Read(c.defaultValue);
        // The type is checked as well as the value: a stored DWord 0 read with the default true
        // must come back as the Long 0, not as false.
        EXPECT_EQ(read.GetType(), c.expected.GetType());
        EXPECT_EQ(read, c.expected);
    }
}

} // namespace
} // namespace vx::test
