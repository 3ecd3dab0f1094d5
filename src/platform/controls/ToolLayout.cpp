/*
 * Stores a main window's state behind a marker and a version number, and checks both before
 * handing the state back to a window. Writer and reader must agree on the stream version and the
 * order of the fields.
 */
#include "platform/controls/ToolLayout.h"
#include "platform/basic/SaveFile.h"

#include <QDataStream>
#include <QFile>
#include <QMainWindow>
#include <QSaveFile>

namespace vx::controls {
namespace {

// Eight bytes that no other program's file is likely to start with, then the
// version, then the window's own state.
constexpr char kMagic[] = "VXLAYOUT";
constexpr qint32 kVersion = 1;
constexpr qint64 kLargest = 1 << 20;

} // namespace

bool SaveToolLayout(const QMainWindow& window, const QString& path)
{
    QSaveFile file(path);
    if (!OpenSaveFile(file))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    // Raw bytes carry no length, and the closing zero is left out, so exactly eight bytes are
    // written.
    out.writeRawData(kMagic, sizeof kMagic - 1);
    out << kVersion << window.saveState(kVersion);
    if (out.status() != QDataStream::Ok)
        return false;
    return file.commit();
}

bool RestoreToolLayout(QMainWindow& window, const QString& path)
{
    QFile file(path);
    // The size is tested before anything is read; a file of exactly 1,048,576 bytes still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargest)
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[sizeof kMagic - 1];
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic) || memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    qint32 version = 0;
    QByteArray state;
    in >> version >> state;
    if (in.status() != QDataStream::Ok || version != kVersion)
        return false;
    return window.restoreState(state, kVersion);
}

} // namespace vx::controls
