/*
 * Reads compiled help files through chm_lib in a forked child, so that a crash or a hang on a
 * damaged file ends the child and reaches the caller as an Error. Reader sends one request at a
 * time over a socket pair, and ServeFile answers with the list of names or the bytes of one entry.
 * Opening a ChmFile fetches the list that Find searches, then reads the system record for the code
 * page and texts, and last the window types, which need that code page. Once an exchange has
 * failed, the child is gone and later reads throw.
 */
#include "platform/help/ChmFile.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/help/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <chm_lib.h>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

namespace vx::help {
namespace {

const QString kSource = QStringLiteral("ChmFile");

// A child that says nothing for this long is taken to be stuck in a damaged file.
constexpr int kAnswerTimeoutMs = 15000;

// These values travel as single bytes. Ask rejects a status above StatusFailed, so a new status
// has to move that check as well.
enum Request : unsigned char { RequestList = 1, RequestRead = 2 };
enum Status : unsigned char { StatusOk = 0, StatusMissing = 1, StatusFailed = 2 };

// One send may take only part of the data, so the loop goes on until everything is handed over.
// False means the other side is gone; MSG_NOSIGNAL turns that into an error instead of a SIGPIPE
// that could end the program.
bool SendAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// timeoutMs < 0 waits for ever (the child waits so for its next request).
bool ReceiveAll(int fd, void* data, size_t size, int timeoutMs)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        pollfd wait { fd, POLLIN, 0 };
        // The time starts anew for each piece, so a large answer may take longer than the limit in
        // all, as long as bytes keep coming.
        const int ready = ::poll(&wait, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = ::recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes means the other end was closed, which is how a dead child shows at once,
        // without waiting for the timeout.
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// The child's side. It uses no Qt and ends with _exit, so nothing of the parent's state
// (event loop, open databases, atexit handlers) runs here.
int CollectName(chmFile*, chmUnitInfo* unit, void* context)
{
    auto* names = static_cast<std::string*>(context);
    names->append(unit->path);
    // The zero byte separates the names; the ChmFile constructor splits the list at it.
    names->push_back('\0');
    return CHM_ENUMERATOR_CONTINUE;
}

// An answer is one status byte, the length as eight little-endian bytes, then the data. Ask reads
// them in the same order, and a failure still sends a length of zero.
bool Answer(int fd, Status status, const std::string& data)
{
    const unsigned char head = status;
    const quint64 size = qToLittleEndian<quint64>(data.size());
    return SendAll(fd, &head, 1) && SendAll(fd, &size, sizeof size) && SendAll(fd, data.data(), data.size());
}

// Opens the file and says so with one byte, 1 for opened and 0 for refused, then answers requests
// until the socket closes or fails. It leaves through _exit on each path, so the child cannot
// return into the code that forked it.
[[noreturn]] void ServeFile(int fd, const std::string& path)
{
    chmFile* file = ::chm_open(path.c_str());
    const unsigned char hello = file ? 1 : 0;
    if (!SendAll(fd, &hello, 1) || !file)
        ::_exit(0);
    for (;;) {
        unsigned char request = 0;
        quint32 length = 0;
        // A request is one byte for its kind, a four-byte length and the name. The list request
        // carries an empty name but still sends the length.
        if (!ReceiveAll(fd, &request, 1, -1) || !ReceiveAll(fd, &length, sizeof length, -1))
            ::_exit(0);
        std::string name(qFromLittleEndian(length), '\0');
        if (!ReceiveAll(fd, name.data(), name.size(), -1))
            ::_exit(0);
        bool sent = false;
        if (request == RequestList) {
            std::string names;
            const int result = ::chm_enumerate(file, CHM_ENUMERATE_ALL, CollectName, &names);
            sent = Answer(fd, result ? StatusOk : StatusFailed, names);
        } else {
            chmUnitInfo unit {};
            if (::chm_resolve_object(file, name.c_str(), &unit) != CHM_RESOLVE_SUCCESS) {
                // The length comes from the file, so it is checked before that much memory is
                // taken.
                sent = Answer(fd, StatusMissing, {});
            } else if (unit.length > static_cast<LONGUINT64>(ChmFile::MaxEntrySize)) {
                sent = Answer(fd, StatusFailed, {});
            } else {
                std::string bytes(unit.length, '\0');
                const LONGINT64 got = unit.length == 0
                    ? 0
                    : ::chm_retrieve_object(file, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                        static_cast<LONGINT64>(unit.length));
                // Fewer bytes than the entry claims count as a failure, so a cut-off page is not
                // passed on as a whole one.
                sent = got == static_cast<LONGINT64>(unit.length) ? Answer(fd, StatusOk, bytes)
                                                                  : Answer(fd, StatusFailed, {});
            }
        }
        if (!sent)
            ::_exit(0);
    }
}

void PrepareChild(int keep, pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after it was set. If the parent ended before
    // that, the child already has another parent and must leave by itself.
    if (::getppid() != parent)
        ::_exit(0);
    // Descriptors of the parent stay out of the child: an inherited copy would keep an
    // open-file-description lock of a database alive for as long as the child lives.
    if (keep > 3)
        ::close_range(3, static_cast<unsigned>(keep) - 1, 0);
    ::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
    // A crash here must end the child only, not run the parent's crash report.
    for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGPIPE })
        std::signal(signal, SIG_DFL);
#ifdef __SANITIZE_ADDRESS__
    // The help library overruns its own buffers on some damaged files, and the
    // address checks end the child there, as they should. That report is this
    // child's own output, not one of the program's reports.
    __sanitizer_set_report_path("stderr");
#endif
    // The signal mask is inherited through fork; a signal the parent's thread had blocked would
    // stay blocked here.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// "/a/./b/../c.htm" with either slash becomes "/a/c.htm"; steps above the root are dropped.
QString NormalName(QStringView name)
{
    const QStringList parts = NativePath(name).split(u'/', Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    // The result starts with a single "/", as the entry names kept by ChmFile do; an empty name
    // gives "/".
    return u'/' + kept.join(u'/');
}

// Decodes from the given offset up to the next zero byte, or to the end when there is none. An
// offset outside the bytes gives an empty text, so offsets taken from the file can be passed in
// unchecked.
QString NulTerminated(const QByteArray& bytes, int codePage, qsizetype from = 0)
{
    if (from < 0 || from >= bytes.size())
        return {};
    qsizetype end = bytes.indexOf('\0', from);
    if (end < 0)
        end = bytes.size();
    return DecodeCodePage(bytes.mid(from, end - from), codePage);
}

// The language in the file's own header, for a file whose system record names none.
quint32 HeaderLocale(const QString& path)
{
    constexpr qsizetype kLocaleAt = 0x14;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(kLocaleAt + 4);
    // A file that is too short or lacks the signature gives 0, the same as one that cannot be
    // opened.
    if (head.size() < kLocaleAt + 4 || !head.startsWith("ITSF"))
        return 0;
    return qFromLittleEndian<quint32>(head.constData() + kLocaleAt);
}

// Gives 0 when the four bytes are not all there, so a caller that must tell this from a stored 0
// has to check the size first.
quint32 DwordAt(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

// The parent's end of the conversation. It owns the child process and one socket, and an open
// socket is what marks it as running. Requests must not overlap, since answers carry nothing that
// says which request they belong to.
class ChmFile::Reader {
public:
    // Does not throw: whatever fails, the object is left not running, and the ChmFile constructor
    // turns that into an Error. The parent closes its copy of the child's socket end, or the
    // child's death would not show as the end of the stream.
    explicit Reader(const QString& path)
    {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            return;
        // The path is encoded before the fork because the child's side uses no Qt.
        const std::string name = QFile::encodeName(path).toStdString();
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            PrepareChild(pair[1], parent);
            ServeFile(pair[1], name);
        }
        ::close(pair[1]);
        m_fd = pair[0];
        if (m_pid < 0) {
            Stop();
            return;
        }
        unsigned char hello = 0;
        // A refused file, a crash while opening and a silent child all end here in the same way.
        if (!ReceiveAll(m_fd, &hello, 1, kAnswerTimeoutMs) || hello != 1)
            Stop();
    }

    ~Reader() { Stop(); }

    bool Running() const { return m_fd >= 0; }

    // Nothing when the child failed; it is stopped then and every later call fails too.
    std::optional<std::pair<Status, QByteArray>> Ask(Request request, const QString& name)
    {
        if (!Running())
            return std::nullopt;
        const QByteArray bytes = name.toUtf8();
        const unsigned char head = request;
        const quint32 length = qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()));
        unsigned char status = 0;
        quint64 size = 0;
        if (!SendAll(m_fd, &head, 1) || !SendAll(m_fd, &length, sizeof length)
            || !SendAll(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()))
            || !ReceiveAll(m_fd, &status, 1, kAnswerTimeoutMs)
            || !ReceiveAll(m_fd, &size, sizeof size, kAnswerTimeoutMs)) {
            // After a broken exchange the stream may be out of step, and a late answer could be
            // taken for the next one's, so the child is given up rather than asked again.
            Stop();
            return std::nullopt;
        }
        size = qFromLittleEndian(size);
        // The size is checked before the memory is taken. The child holds single entries to
        // MaxEntrySize but not the list of names, so the limit here is twice that.
        if (status > StatusFailed || size > static_cast<quint64>(MaxEntrySize) * 2) {
            Stop();
            return std::nullopt;
        }
        QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (!ReceiveAll(m_fd, data.data(), static_cast<size_t>(size), kAnswerTimeoutMs)) {
            Stop();
            return std::nullopt;
        }
        return std::make_pair(static_cast<Status>(status), data);
    }

private:
    // May be called again at any time, as the destructor does after a failure: both members are
    // reset to -1.
    void Stop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        // The test matters after a failed fork: kill with -1 would signal every process this user
        // may signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            // Waiting collects the ended child, which would otherwise stay as a zombie; a wait
            // broken by a signal is repeated.
            while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) { }
        }
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
};

// The path is checked first so that a missing or unreadable file gets its own error; after that, a
// child that is not running is reported as a file that is no help file or is damaged.
ChmFile::ChmFile(const QString& path)
    : m_path(path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("The help file %1 cannot be found.").arg(path),
            kSource);
    if (!info.isReadable())
        throw Error(ErrorNumber::PermissionDenied,
            QStringLiteral("The help file %1 cannot be read.").arg(path), kSource);
    m_reader = std::make_unique<Reader>(path);
    if (!m_reader->Running())
        throw Error(ErrorNumber::PathFileAccessError,
            QStringLiteral("The file %1 is not a compiled help file, or it is damaged.").arg(path), kSource);

    const auto listing = m_reader->Ask(RequestList, {});
    if (!listing || listing->first != StatusOk)
        ThrowDamaged();
    for (const QByteArray& raw : listing->second.split('\0')) {
        // Folders end in "/", and names without a leading "/" are not pages or system records;
        // Find could not match either kind, because NormalName gives neither form for a page.
        if (raw.isEmpty() || !raw.startsWith('/') || raw.endsWith('/'))
            continue;
        const QString name = QString::fromUtf8(raw);
        m_entries.append(name);
        m_byFoldedName.insert(FoldCase(name), name);
    }
    // Every compiled help file has its system record; one that cannot be read means the
    // rest cannot be trusted either.
    ReadSystemFile();
    // Must come after ReadSystemFile, which sets the code page these texts are decoded with.
    ReadWindowTypes();
}

ChmFile::~ChmFile() = default;

void ChmFile::ThrowDamaged() const
{
    throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("The help file %1 is damaged.").arg(m_path),
        kSource);
}

std::optional<QString> ChmFile::Find(QStringView name) const
{
    const QString normal = NormalName(name);
    // The exact spelling goes first, so of two entries that differ only in letter case the one
    // asked for is found. Otherwise the result is the name as stored, not as asked.
    if (m_entries.contains(normal))
        return normal;
    const auto found = m_byFoldedName.constFind(FoldCase(normal));
    if (found == m_byFoldedName.constEnd())
        return std::nullopt;
    return *found;
}

QByteArray ChmFile::Read(QStringView name) const
{
    const auto stored = Find(name);
    if (!stored) {
        throw Error(ErrorNumber::FileNotFound,
            QStringLiteral("The help file %1 has no page %2.").arg(m_path, name.toString()), kSource);
    }
    const auto answer = m_reader->Ask(RequestRead, *stored);
    // The name came from the file's own list, so even StatusMissing means damage here.
    if (!answer || answer->first != StatusOk)
        ThrowDamaged();
    return answer->second;
}

// After four bytes that are skipped, the record is a run of items: a two-byte code, a two-byte
// length, then the data. The item 03 00 05 00 with five bytes after it is a title and moves the
// position on by nine. Unknown codes are stepped over, and of two items with one code the later
// counts.
void ChmFile::ReadSystemFile()
{
    if (!Find(u"/#SYSTEM"))
        ThrowDamaged();
    const QByteArray system = Read(u"/#SYSTEM");
    if (system.size() < 4)
        ThrowDamaged();
    enum Code : quint16 {
        ContentsCode = 0,
        IndexCode = 1,
        DefaultTopicCode = 2,
        TitleCode = 3,
        LanguageCode = 4
    };
    // The texts are in the file's code page, and the record that names its language may
    // come after them.
    QByteArray contents;
    QByteArray index;
    QByteArray defaultTopic;
    QByteArray title;
    std::optional<quint32> locale;
    qsizetype at = 4;
    while (at + 4 <= system.size()) {
        const quint16 code = qFromLittleEndian<quint16>(system.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(system.constData() + at + 2);
        at += 4;
        // Checked before mid, which would quietly return a shorter piece.
        if (at + length > system.size())
            ThrowDamaged();
        const QByteArray data = system.mid(at, length);
        at += length;
        switch (code) {
        case ContentsCode:
            contents = data;
            break;
        case IndexCode:
            index = data;
            break;
        case DefaultTopicCode:
            defaultTopic = data;
            break;
        case TitleCode:
            title = data;
            break;
        case LanguageCode:
            // A language item that is too short is passed over, and the header's language is used
            // as if there were none.
            if (data.size() >= 4)
                locale = DwordAt(data, 0);
            break;
        default:
            break;
        }
    }
    // Decoding waits until here, when the language is known wherever its item stood. A language of
    // 0 in the record still counts as given.
    m_locale = locale ? *locale : HeaderLocale(m_path);
    m_codePage = CodePageOfLocale(m_locale);
    m_contentsFile = NulTerminated(contents, m_codePage);
    m_indexFile = NulTerminated(index, m_codePage);
    m_defaultTopic = NulTerminated(defaultTopic, m_codePage);
    m_title = NulTerminated(title, m_codePage);
}

void ChmFile::ReadWindowTypes()
{
    // Window types are optional: without both entries the list stays empty and the file still
    // opens.
    if (!Find(u"/#WINDOWS") || !Find(u"/#STRINGS"))
        return;
    const QByteArray windows = Read(u"/#WINDOWS");
    const QByteArray strings = Read(u"/#STRINGS");
    // The table starts with the number of window types and the size of each, and the types follow
    // from byte 8.
    const quint32 count = DwordAt(windows, 0);
    const quint32 size = DwordAt(windows, 4);
    // Offsets of the texts inside one window type, each an offset into #STRINGS.
    enum Offset : qsizetype {
        NameAt = 0x08,
        CaptionAt = 0x14,
        ContentsAt = 0x60,
        IndexAt = 0x64,
        DefaultAt = 0x68,
        HomeAt = 0x6C
    };
    // Each type must reach past its last offset read, so at least 112 bytes, and the whole table
    // must lie inside the entry: two types of 196 bytes need 400. The product is taken in 64 bits
    // so that large values cannot wrap round. A table that fails is ignored, not reported as
    // damage.
    if (size < HomeAt + 4 || count > 1024 || 8 + qint64(count) * size > windows.size())
        return;
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype base = 8 + qsizetype(i) * size;
        // Position 0 means no text, and one past the end of the strings also comes out empty. With
        // types of 196 bytes, the second starts at 204 and its caption's position is at 224.
        const auto text = [&](qsizetype offset) {
            const quint32 position = DwordAt(windows, base + offset);
            return position == 0 ? QString() : NulTerminated(strings, m_codePage, position);
        };
        // The order must match the members of ChmWindowType.
        m_windowTypes.append({ text(NameAt), text(CaptionAt), text(ContentsAt), text(IndexAt),
            text(DefaultAt), text(HomeAt) });
    }
}

std::optional<ChmWindowType> ChmFile::WindowType(QStringView name) const
{
    // The first type with the name wins when several share it.
    for (const ChmWindowType& type : m_windowTypes) {
        if (EqualText(type.name, name))
            return type;
    }
    return std::nullopt;
}

} // namespace vx::help
