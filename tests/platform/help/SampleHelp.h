// The small help file of our own that the build compiles from Sample/.
#pragma once

#include <QString>

#ifdef VX_SAMPLE_CHM
#define VX_REQUIRE_SAMPLE(variable) const QString variable = QStringLiteral(VX_SAMPLE_CHM)
#else
#define VX_REQUIRE_SAMPLE(variable)                                                                          \
    GTEST_SKIP() << "chmcmd was not found when the build was set up";                                        \
    const QString variable
#endif
