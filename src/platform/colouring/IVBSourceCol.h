// The interfaces of the colouring server QmSourceColEx (ProgID
// "QmSourceColEx.VBSourceCol"), shared by the library and its clients. A
// client creates one object by ProgID, calls StartUp once, then for each text
// sets SourceText, calls Colorize and reads RtfText; ShutDown before release.
#pragma once

#include "platform/com/Dispatch.h"

namespace vx::colouring {

inline const QString kSourceColProgId = QStringLiteral("QmSourceColEx.VBSourceCol");

inline constexpr com::Guid kSourceColLibraryId = com::Guid::Literal("{C60AAA5A-9330-4A0B-B1A5-B5CA2F84B6BC}");
inline constexpr com::Guid kSourceColClsid = com::Guid::Literal("{5FBA452E-07BC-490E-982A-8A76424CF713}");
inline constexpr com::Guid kSourceColEventsIid = com::Guid::Literal("{041ECB4C-12FB-419F-BDDE-AFAC80796518}");

namespace DispIdOf {
inline constexpr com::DispId StartUp = 1;
inline constexpr com::DispId SourceText = 2;
inline constexpr com::DispId Colorize = 3;
inline constexpr com::DispId RtfText = 4;
inline constexpr com::DispId ShutDown = 5;
inline constexpr com::DispId OnProgress = 1; // of the events: percent done, 0 to 100
} // namespace DispIdOf

class IVBSourceCol : public com::IDispatch {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{40C9EED7-407E-4AD5-80B7-7CFF0253B4E8}");
    using Base = com::IDispatch;

    virtual com::HResult StartUp() = 0;
    virtual com::HResult PutSourceText(const QString& text) = 0;
    // Raises OnProgress while it runs; fails when the object was not started.
    virtual com::HResult Colorize() = 0;
    virtual com::HResult GetRtfText(QString* body) = 0;
    virtual com::HResult ShutDown() = 0;
};

} // namespace vx::colouring
