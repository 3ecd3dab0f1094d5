// A progress bar that only keeps what it was set to, for the runs that move
// one (stores, gets, imports) and the tests that check how far they moved it.
#pragma once

#include "services/Progress.h"

namespace vx::test {

class RecordingBar : public services::mGlobals::ProgressBar {
public:
    explicit RecordingBar(int startValue = 0, int startMax = 100)
        : value(startValue)
        , max(startMax)
    {
    }
    int Value() const override { return value; }
    void SetValue(int v) override { value = v; }
    int Max() const override { return max; }
    void SetMax(int m) override { max = m; }
    void SetMin(int) override { }
    void SetVisible(bool) override { }

    int value;
    int max;
};

} // namespace vx::test
