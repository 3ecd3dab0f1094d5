#include "services/TreeLevel.h"

#include "platform/controls/TreeModel.h"

namespace vx::services::mGlobals {

std::int16_t GetLevel(const controls::TreeModel& tree, const QString& key, ErrorSink* errors)
{
    std::int16_t level = 0;
    Guarded(errors, QStringLiteral("mGlobals.GetLevel"), [&] {
        for (QString parent = tree.Parent(key); !parent.isEmpty(); parent = tree.Parent(parent))
            ++level;
    });
    return level;
}

} // namespace vx::services::mGlobals
