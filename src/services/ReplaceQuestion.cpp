#include "services/ReplaceQuestion.h"

#include <QFile>
#include <sys/stat.h>

namespace vx::services {

namespace {
constexpr int kNamedFiles = 10;
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

QStringList ExistingEntries(const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths) {
        struct stat entry { };
        if (::lstat(QFile::encodeName(path).constData(), &entry) == 0)
            existing.append(path);
    }
    return existing;
}

MessageRequest ReplaceFilesRequest(const QString& caption, const QStringList& existing)
{
    MessageRequest request;
    request.caption = caption;
    request.title = existing.size() == 1 ? QStringLiteral("A file already exists.")
                                         : QStringLiteral("Some files already exist.");
    QString list;
    for (qsizetype i = 0; i < existing.size() && i < kNamedFiles; ++i)
        list += kCrLf + existing[i];
    if (existing.size() > kNamedFiles)
        list += kCrLf + QStringLiteral("... and %1 more").arg(existing.size() - kNamedFiles);
    request.text
        = (existing.size() == 1 ? QStringLiteral("This file already exists:")
                                : QStringLiteral("These %1 files already exist:").arg(existing.size()))
        + list + kCrLf + kCrLf
        + QStringLiteral("Do you want to replace them all? Nothing is written on Cancel.");
    request.imageType = ImageTypes::Question;
    request.button1 = QStringLiteral("Yes to &All");
    request.button2 = QStringLiteral("&Cancel");
    return request;
}

bool AnswersYesToAll(const MessageAnswer& answer)
{
    return answer.choice == 0 && !answer.closedByUser;
}

} // namespace vx::services
