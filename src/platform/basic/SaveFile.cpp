#include "platform/basic/SaveFile.h"

#include <QSaveFile>

namespace vx {

bool OpenSaveFile(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

} // namespace vx
