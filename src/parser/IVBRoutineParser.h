// The interfaces of the routine parser server QmRoutineParser (ProgID
// "QmRoutineParser.VBRoutineParser"), shared by the library and its clients.
// Clients create the object by ProgID only, set DefaultPublic, then TextIn,
// and read TextOut; the same object serves module after module.
#pragma once

#include "platform/com/Dispatch.h"

#include <cstddef>
#include <cstdint>

namespace vx::parser {

inline const QString kRoutineParserProgId = QStringLiteral("QmRoutineParser.VBRoutineParser");

inline constexpr com::Guid kRoutineParserLibraryId
    = com::Guid::Literal("{CB09079D-DC26-40B7-92D2-352E240A792B}");
inline constexpr com::Guid kRoutineParserClsid = com::Guid::Literal("{77DDDB66-983B-4DDF-A371-8144346DDAC0}");
inline constexpr com::Guid kRoutineParserEventsIid
    = com::Guid::Literal("{483ED99E-CDBD-423A-BECC-2929DE7D1D47}");

namespace DispIdOf {
inline constexpr com::DispId DoParse = 1;
inline constexpr com::DispId DefaultPublic = 2;
inline constexpr com::DispId TextOut = 3;
inline constexpr com::DispId TextIn = 4;
// Of _IVBRoutineParserEvents, which the parse never raises.
inline constexpr com::DispId OnNewRoutine = 1;
inline constexpr com::DispId Done = 2;
} // namespace DispIdOf

// The parameters of the events, by their place among the arguments that a
// sink's handler is given; the type library declares each event with Count.
namespace OnNewRoutineParameter {
inline constexpr std::size_t RoutineName = 0; // text
inline constexpr std::size_t RoutineType = 1; // text
inline constexpr std::size_t RoutineLine = 2; // 32-bit integer
inline constexpr std::uint8_t Count = 3;
} // namespace OnNewRoutineParameter

namespace DoneParameter {
inline constexpr std::size_t Value = 0; // 32-bit integer
inline constexpr std::uint8_t Count = 1;
} // namespace DoneParameter

class IVBRoutineParser : public com::IDispatch {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{F4FA3518-BB2F-49E1-B86D-14211926EFA7}");
    using Base = com::IDispatch;

    // Does nothing: reading TextOut does the work.
    virtual com::HResult DoParse(const QString& code) = 0;
    virtual com::HResult PutDefaultPublic(std::int32_t value) = 0;
    virtual com::HResult GetTextOut(QString* pVal) = 0;
    virtual com::HResult PutTextIn(const QString& text) = 0;
};

} // namespace vx::parser
