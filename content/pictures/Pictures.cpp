/*
 * Flattens the header's picture tables into one list with sizes and turns a picture name into its
 * resource path. Both the list and the resource registration are set up once, on first use, and
 * concurrent first calls wait for that to finish. Listing the pictures does not register the
 * resource; only ResourcePath does.
 */
#include "pictures/Pictures.h"

#include <QtGlobal>
#include <mutex>
#include <vector>

// Outside any namespace, as the resource's registration function is.
static void RegisterPictureResource()
{
    Q_INIT_RESOURCE(pictures);
}

namespace vx::pictures {
namespace {

std::vector<Picture> CollectPictures()
{
    std::vector<Picture> all;
    const auto add = [&](std::string_view name, int width, int height) {
        all.push_back({ name, width, height });
    };
    // BrowserImageList and TreeOverlays are not walked: their pictures all occur in this list, and
    // adding them would break the each-once rule.
    for (const TreeImage& image : TreeImageList)
        add(image.picture, 16, 16);
    for (std::string_view name : FileTypePictures)
        add(name, 16, 16);
    for (const CursorPicture& picture : DragCursors)
        add(picture.name, 32, 32);
    for (std::string_view name : CommandPictures)
        add(name, 16, 16);
    for (std::string_view name : MessageImageTypes)
        add(name, 32, 32);
    // Not part of MessageImageTypes, so the loop above misses it.
    add(message::SaveQuestion, 32, 32);
    for (std::string_view name :
        { addin::StartExplorer, addin::AddFrom, addin::OnlineDocumentation, diagnosis::Passed,
            diagnosis::Failed, diagnosis::InProgress, viewer::CodeArrow, viewer::GenericFile })
        add(name, 16, 16);
    add(viewer::Logo, 152, 16);
    for (std::string_view name : { program::Explorer, program::Diagnosis, program::Host })
        add(name, 32, 32);
    add(program::Splash, 398, 244);
    add(program::About, 104, 206);
    return all;
}

} // namespace

QString ResourcePath(std::string_view name)
{
    static std::once_flag registered;
    std::call_once(registered, RegisterPictureResource);
    return QStringLiteral(":/pictures/") + QString::fromUtf8(name.data(), qsizetype(name.size()))
        + QStringLiteral(".svg");
}

std::span<const Picture> AllPictures()
{
    // The vector never changes after this, so the returned span stays valid until program exit.
    static const std::vector<Picture> all = CollectPictures();
    return all;
}

} // namespace vx::pictures
