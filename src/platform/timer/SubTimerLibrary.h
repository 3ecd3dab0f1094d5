// Inside the library QmSubTmr: its type library and the factories of its two classes.
#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/timer/SubTimer.h"

namespace vx::timer {

extern const com::TypeLibrary kSubTimerLibrary;

com::IClassFactory& TimerFactory();
com::IClassFactory& SubclassFactory();

} // namespace vx::timer
