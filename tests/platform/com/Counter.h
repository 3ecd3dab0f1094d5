// The interfaces of the test server VxTestServer: a counter with a value, an Add method and a
// Changed event, enough to show creation, late binding, events and aggregation through the layer.
#pragma once

#include "platform/com/Dispatch.h"

namespace vx::test {

inline const QString kCounterProgId = QStringLiteral("VxTest.Counter");
inline constexpr com::Guid kCounterClsid = com::Guid::Literal("{50C04350-AE01-4AA7-8F8B-8F0F0F9845B7}");
inline constexpr com::Guid kTestLibraryId = com::Guid::Literal("{76148EF4-F663-490E-812C-3F39C32E5DA7}");
inline constexpr com::Guid kCounterEventsIid = com::Guid::Literal("{F77E6CCE-E81A-4829-B55C-B5E54C3A535B}");

namespace CounterId {
inline constexpr com::DispId Value = 1;
inline constexpr com::DispId Add = 2;
inline constexpr com::DispId Name = 3;
inline constexpr com::DispId Changed = 1; // of the events
} // namespace CounterId

class ICounter : public com::IDispatch {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{C2008131-A686-444F-947F-EC90965B6346}");
    using Base = com::IDispatch;

    virtual com::HResult GetValue(std::int32_t* value) = 0;
    virtual com::HResult PutValue(std::int32_t value) = 0;
    virtual com::HResult Add(std::int32_t amount) = 0;
};

} // namespace vx::test
