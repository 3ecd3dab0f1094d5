// QmRoutineParser: its type library, its one class, and the object behind it.
#include "parser/IVBRoutineParser.h"
#include "parser/VBRoutineParser.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/Server.h"

namespace vx::parser {
namespace {

using namespace com;

// Describes a COM server in constant tables and puts an object behind them that hands its work to
// VBRoutineParser. The tables build on one another by address, from members through interfaces and
// the class up to the library, which ThisServer returns together with the factory. A client bound
// to the interface calls the object's methods directly, while a call by dispatch id goes through
// CallMember to the same methods, so both ways behave alike.
constexpr MemberInfo kParserMembers[] = {
    { "DoParse", DispIdOf::DoParse, kMethod, 1 },
    { "DefaultPublic", DispIdOf::DefaultPublic, kPut, 0, "property DefaultPublic" },
    { "TextOut", DispIdOf::TextOut, kGet, 0, "property TextOut" },
    { "TextIn", DispIdOf::TextIn, kPut, 0, "property TextIn" },
};
constexpr MemberInfo kEventMembers[] = {
    { "OnNewRoutine", DispIdOf::OnNewRoutine, kMethod, OnNewRoutineParameter::Count },
    { "Done", DispIdOf::Done, kMethod, DoneParameter::Count },
};

constexpr InterfaceInfo kParserInterface { "IVBRoutineParser", IVBRoutineParser::Iid, kParserMembers,
    "IVBRoutineParser Interface" };
constexpr InterfaceInfo kEventInterface { "_IVBRoutineParserEvents", kRoutineParserEventsIid, kEventMembers,
    "_IVBRoutineParserEvents Interface", true };

constexpr ClassInfo kParserClass { "VBRoutineParser", kRoutineParserClsid, "VBRoutineParser Class",
    &kParserInterface, &kEventInterface };

constexpr const InterfaceInfo* kInterfaces[] = { &kParserInterface, &kEventInterface };
constexpr const ClassInfo* kClasses[] = { &kParserClass };

constexpr TypeLibrary kLibrary { "QmRoutineParser", kRoutineParserLibraryId, 1, 0,
    "Quilmar RoutineParser Support Library", kInterfaces, kClasses };

// One VBRoutineParser per client. Its events are declared, and a sink may
// connect, but the parse raises none of them: clients read TextOut instead.
class RoutineParserObject final : public DispatchObject<IVBRoutineParser> {
public:
    explicit RoutineParserObject(IUnknown* outer)
        : DispatchObject(outer, kLibrary, kRoutineParserEventsIid)
    {
    }

    HResult DoParse(const QString& code) override
    {
        m_parser.DoParse(code);
        return Result::Ok;
    }

    HResult PutDefaultPublic(std::int32_t value) override
    {
        m_parser.SetDefaultPublic(value);
        return Result::Ok;
    }

    HResult GetTextOut(QString* records) override
    {
        // A null target is refused before the parser is asked for its text.
        if (!records)
            return Result::Pointer;
        return Guarded([&] { *records = m_parser.TextOut(); });
    }

    HResult PutTextIn(const QString& text) override
    {
        return Guarded([&] { m_parser.SetTextIn(text); });
    }

private:
    // Picks the method by id alone and ignores the kind of call, which works because each id in
    // kParserMembers has exactly one kind. The caller must supply a value for DoParse and the two
    // puts, and a target for TextOut.
    HResult CallMember(
        const MemberInfo& member, InvokeKind, std::span<const Variant> values, Variant* out) override
    {
        switch (member.id) {
        case DispIdOf::DoParse:
            return DoParse(values[0].SafeString());
        case DispIdOf::DefaultPublic:
            return PutDefaultPublic(values[0].ToLong());
        // The result is written whatever the outcome, so out holds empty text when no records were
        // delivered.
        case DispIdOf::TextOut: {
            QString records;
            const HResult outcome = GetTextOut(&records);
            *out = Variant(records);
            return outcome;
        }
        case DispIdOf::TextIn:
            return PutTextIn(values[0].SafeString());
        default:
            return Result::MemberNotFound;
        }
    }

    // Held by value, one per object, so the settings of one client never reach another's parser.
    VBRoutineParser m_parser;
};

IClassFactory& ParserFactory()
{
    return ClassFactory<RoutineParserObject>::Instance();
}

} // namespace
} // namespace vx::parser

const vx::com::ServerDescription& vx::com::ThisServer()
{
    using namespace vx::parser;
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. "Apartment" has COM run an object's calls on the thread of its apartment, which is
    // why the object takes no lock.
    static const ServerDescription server { &kLibrary,
        { { &kParserClass, kRoutineParserProgId, 1, QStringLiteral("Apartment"), &ParserFactory } }, {}, {} };
    return server;
}
