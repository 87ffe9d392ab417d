#include "ftp_connection.h"

#include "inet_errors.h"
#include "platform/runtime/blocking_job.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryFile>
#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>

namespace inet {

namespace {

constexpr qsizetype kWriteGather = 64 * 1024;  // bytes gathered before they go out
constexpr long kInvalidHandle = 6;
constexpr long kReceiveBuffer = 100 * 1024;  // bytes per read from the data connection
// A one-call download reads in larger blocks: fewer, larger writes to the
// local file. libcurl before 7.88 takes at most the second.
constexpr long kFileReceiveBuffer = 1024 * 1024;
constexpr long kFileReceiveBufferBefore788 = 512 * 1024;
// A one-call upload sends in blocks of this size (libcurl's largest; its
// default is 64 KB): fewer reads of the local file, fewer sends.
constexpr long kFileSendBuffer = 2 * 1024 * 1024;

// A non-zero answer makes libcurl abort the transfer.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return runtime::WorkCancelled() ? 1 : 0;
}

QString LocalReadText(const QString& path) {
    return QStringLiteral("No se puede abrir el archivo local %1").arg(path);
}
QString LocalWriteText(const QString& path) {
    return QStringLiteral("No se puede escribir el archivo local %1").arg(path);
}

// The name an upload travels under, in the final file's folder: the final
// name only ever holds a whole file. The random part keeps two uploads of
// one name apart.
QString UploadTempPath(const QString& target) {
    return QStringLiteral("%1.%2.part")
        .arg(target)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

}  // namespace

// The libcurl side: the handles and what the callbacks fill. The callbacks
// only copy bytes; nothing in them yields or calls back into the caller.
struct FtpConnection::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    QByteArray headerPart;   // a reply line not yet complete
    QString lastReply;       // the last complete reply line
    bool sawPreliminary = false;  // a 1xx reply: the server began the transfer
    bool sawRenameReady = false;  // a 350 reply: the server took a RNFR

    enum class Sink { None, Buffer, File, Chunks } sink = Sink::None;
    QByteArray body;         // Buffer: a listing
    QFile* file = nullptr;   // File: one-call transfers
    bool fileFailed = false;
    curl_slist* postQuote = nullptr;  // commands after a completed transfer

    // Chunked transfers.
    bool inMulti = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    QByteArray io;           // bytes between the caller and libcurl
    qsizetype ioPos = 0;
    bool eof = false;        // no more bytes to write
    bool paused = false;
    bool writing = false;

    Curl() {
        multi = curl_multi_init();
        easy = curl_easy_init();
    }
    ~Curl() {
        if (inMulti) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(postQuote);
    }

    qsizetype Pending() const { return io.size() - ioPos; }
    void Compact() {
        if (ioPos > kWriteGather) {
            io.remove(0, ioPos);
            ioPos = 0;
        }
    }

    static size_t OnHeader(char* data, size_t size, size_t n, void* self) {
        auto* c = static_cast<Curl*>(self);
        c->headerPart.append(data, qsizetype(size * n));
        qsizetype end;
        while ((end = c->headerPart.indexOf('\n')) >= 0) {
            QByteArray line = c->headerPart.left(end);
            c->headerPart.remove(0, end + 1);
            while (line.endsWith('\r')) line.chop(1);
            // The last line of a reply: three digits and a blank.
            if (line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
                std::isdigit(uchar(line[2])) && line[3] == ' ') {
                c->lastReply = QString::fromUtf8(line);
                if (line[0] == '1') c->sawPreliminary = true;
                if (line.startsWith("350")) c->sawRenameReady = true;
            }
        }
        return size * n;
    }

    static size_t OnWrite(char* data, size_t size, size_t n, void* self) {
        auto* c = static_cast<Curl*>(self);
        const qsizetype len = qsizetype(size * n);
        switch (c->sink) {
        case Sink::File:
            if (c->file->write(data, len) != len) {
                c->fileFailed = true;
                return 0;
            }
            return size * n;
        case Sink::Buffer:
        case Sink::Chunks:
            c->io.append(data, len);
            return size * n;
        case Sink::None: break;
        }
        return size * n;
    }

    static size_t OnRead(char* data, size_t size, size_t n, void* self) {
        auto* c = static_cast<Curl*>(self);
        const qsizetype room = qsizetype(size * n);
        if (c->sink == Sink::File) {
            const qint64 got = c->file->read(data, room);
            if (got < 0) {
                c->fileFailed = true;
                return CURL_READFUNC_ABORT;
            }
            return size_t(got);
        }
        const qsizetype avail = c->Pending();
        if (avail == 0) {
            if (c->eof) return 0;
            c->paused = true;
            return CURL_READFUNC_PAUSE;
        }
        const qsizetype take = std::min(avail, room);
        memcpy(data, c->io.constData() + c->ioPos, size_t(take));
        c->ioPos += take;
        c->Compact();
        return size_t(take);
    }
};

FtpConnection::FtpConnection() : c_(std::make_unique<Curl>()) {}

FtpConnection::~FtpConnection() = default;

void FtpConnection::SetTimeouts(int connectSeconds, int idleSeconds) {
    connectTimeout_ = connectSeconds;
    idleTimeout_ = idleSeconds;
}

bool FtpConnection::IsValid() const { return c_->easy && c_->multi; }

bool FtpConnection::IsConnected() const { return connected_; }

bool FtpConnection::TransferOpen() const { return c_->inMulti; }

bool FtpConnection::Fail(long code, const QString& text) {
    lastError_ = code;
    lastErrorText_ = text.isEmpty() ? ErrorMessage(code) : text;
    return false;
}

bool FtpConnection::FailCurl(int curlCode) {
    long server = 0;
    curl_easy_getinfo(c_->easy, CURLINFO_RESPONSE_CODE, &server);
    lastResponse_ = c_->lastReply;
    long code = MapCurlError(curlCode, server);
    // A refusal in the middle of a transfer ("452" with the disk full)
    // drops the data connection: the server's reply tells the cause.
    if (code == err::ConnectionAborted && (lastResponse_.startsWith(u'4') || lastResponse_.startsWith(u'5')))
        code = err::ExtendedError;
    return Fail(code);
}

bool FtpConnection::Busy() {
    if (TransferOpen()) {
        Fail(err::TransferInProgress);
        return true;
    }
    if (!IsValid()) {
        Fail(err::InternalError);
        return true;
    }
    return false;
}

void FtpConnection::Prepare(const QString& absolutePath, bool folder, bool binary) {
    CURL* e = c_->easy;
    curl_easy_reset(e);
    curl_slist_free_all(c_->postQuote);
    c_->postQuote = nullptr;
    c_->errbuf[0] = 0;
    c_->sink = Curl::Sink::None;
    c_->sawPreliminary = false;
    c_->sawRenameReady = false;
    c_->headerPart.clear();
    c_->lastReply.clear();  // the replies of this call alone
    const QByteArray url = FtpUrl(host_, port_, absolutePath, folder);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_USERNAME, user_.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password_.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, c_->errbuf);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Curl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, c_.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Curl::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, c_.get());
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Curl::OnRead);
    curl_easy_setopt(e, CURLOPT_READDATA, c_.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, connectTimeout_);
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, idleTimeout_);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, idleTimeout_);
    curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, idleTimeout_ * 1000);
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(e, CURLOPT_FTPPORT, passive_ ? nullptr : "-");
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
}

QString FtpConnection::WaitText() const {
    return QStringLiteral("Comunicando con el servidor FTP ") + host_;
}

// One call, on a worker while the user waits; the user's cancel is looked
// at between rounds of at most 100 ms.
int FtpConnection::Run() {
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    curl_multi_add_handle(c_->multi, c_->easy);
    runtime::RunBlockingUntil(WaitText(), [&] {
        int running = 0;
        curl_multi_perform(c_->multi, &running);
        int left = 0;
        bool finished = false;
        while (CURLMsg* m = curl_multi_info_read(c_->multi, &left)) {
            if (m->msg == CURLMSG_DONE && m->easy_handle == c_->easy) {
                result = m->data.result;
                finished = true;
            }
        }
        if (!finished) curl_multi_poll(c_->multi, nullptr, 0, 100, nullptr);
        return finished;
    });
    curl_multi_remove_handle(c_->multi, c_->easy);
    lastResponse_ = c_->lastReply;
    return result;
}

bool FtpConnection::Connect(const QString& host, int port, const QString& user,
                            const QString& password, bool passive) {
    if (Busy()) return false;
    Close();
    host_ = host;
    port_ = port;
    user_ = user;
    password_ = password;
    passive_ = passive;
    Prepare(QStringLiteral("/"), true, true);
    curl_easy_setopt(c_->easy, CURLOPT_NOBODY, 1L);
    const int rc = Run();
    if (rc != CURLE_OK) return FailCurl(rc);
    const char* entry = nullptr;
    curl_easy_getinfo(c_->easy, CURLINFO_FTP_ENTRY_PATH, &entry);
    const QString entryPath = entry ? QString::fromUtf8(entry) : QString();
    cwd_ = entryPath.startsWith(u'/') ? ResolvePath(QStringLiteral("/"), entryPath)
                                      : QStringLiteral("/");
    connected_ = true;
    return true;
}

void FtpConnection::Close() {
    // A new pair of handles: the old one's cache ends the control connection.
    c_ = std::make_unique<Curl>();
    connected_ = false;
    noMlsd_ = false;
    noRename_ = false;
    cwd_ = QStringLiteral("/");
}

bool FtpConnection::SetCurrentDirectory(const QString& path) {
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    const QString target = ResolvePath(cwd_, path);
    Prepare(target, true, true);
    curl_easy_setopt(c_->easy, CURLOPT_NOBODY, 1L);
    const int rc = Run();
    if (rc != CURLE_OK) return FailCurl(rc);
    cwd_ = target;
    return true;
}

bool FtpConnection::Quote(const QStringList& commands) {
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    Prepare(QStringLiteral("/"), true, true);
    curl_slist* list = nullptr;
    for (const QString& cmd : commands) list = curl_slist_append(list, cmd.toUtf8().constData());
    curl_easy_setopt(c_->easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c_->easy, CURLOPT_QUOTE, list);
    const int rc = Run();
    curl_easy_setopt(c_->easy, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(list);
    if (rc != CURLE_OK) return FailCurl(rc);
    return true;
}

bool FtpConnection::CreateDirectory(const QString& path) {
    return Quote({QStringLiteral("MKD ") + ResolvePath(cwd_, path)});
}

bool FtpConnection::RemoveDirectory(const QString& path) {
    return Quote({QStringLiteral("RMD ") + ResolvePath(cwd_, path)});
}

bool FtpConnection::DeleteFile(const QString& path) {
    return Quote({QStringLiteral("DELE ") + ResolvePath(cwd_, path)});
}

bool FtpConnection::RenameFile(const QString& from, const QString& to) {
    return Quote({QStringLiteral("RNFR ") + ResolvePath(cwd_, from),
                  QStringLiteral("RNTO ") + ResolvePath(cwd_, to)});
}

bool FtpConnection::FileSize(const QString& path, qint64* size) {
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    Prepare(ResolvePath(cwd_, path), false, true);
    curl_easy_setopt(c_->easy, CURLOPT_NOBODY, 1L);
    const int rc = Run();
    if (rc == CURLE_REMOTE_FILE_NOT_FOUND) return Fail(err::NoMoreFiles);
    if (rc != CURLE_OK) return FailCurl(rc);
    curl_off_t length = -1;
    curl_easy_getinfo(c_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0) return Fail(err::NoMoreFiles);
    *size = length;
    return true;
}

bool FtpConnection::ListWith(bool mlsd, const QString& folder, QByteArray* body, int* curlCode) {
    Prepare(folder, true, false);
    if (mlsd) curl_easy_setopt(c_->easy, CURLOPT_CUSTOMREQUEST, "MLSD");
    c_->sink = Curl::Sink::Buffer;
    c_->io.clear();
    *curlCode = Run();
    *body = c_->io;
    c_->io.clear();
    c_->sink = Curl::Sink::None;
    return *curlCode == CURLE_OK;
}

bool FtpConnection::FindFiles(const QString& pattern, QList<FindData>* entries) {
    entries->clear();
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    const int slash = pattern.lastIndexOf(u'/');
    const QString folder = slash < 0 ? cwd_ : ResolvePath(cwd_, pattern.left(slash + 1));
    const QString names = pattern.mid(slash + 1);
    QByteArray body;
    int rc = CURLE_OK;
    bool ok = false;
    bool mlsd = !noMlsd_;
    if (mlsd) {
        ok = ListWith(true, folder, &body, &rc);
        long server = 0;
        curl_easy_getinfo(c_->easy, CURLINFO_RESPONSE_CODE, &server);
        // 500, 501, 502, 504: the server does not know MLSD. Use LIST from now on.
        if (!ok && (server == 500 || server == 501 || server == 502 || server == 504)) {
            noMlsd_ = true;
            mlsd = false;
        }
    }
    if (!mlsd) ok = ListWith(false, folder, &body, &rc);
    if (!ok) return FailCurl(rc);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QByteArray& raw : body.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const std::optional<FindData> d = mlsd ? ParseMlsdLine(line) : ParseListLine(line, now);
        if (d && MatchesPattern(d->name, names)) entries->append(*d);
    }
    if (entries->isEmpty()) return Fail(err::NoMoreFiles);
    return true;
}

bool FtpConnection::GetFile(const QString& remote, const QString& local, bool binary) {
    return Download(remote, local, binary, false);
}

bool FtpConnection::Download(const QString& remote, const QString& local, bool binary, bool ignoreSize) {
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    const QString part = local + QStringLiteral(".part");
    QFile file(part);
    // libcurl hands over large blocks: no second buffer in between.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Fail(err::AccessDenied, LocalWriteText(local));
    Prepare(ResolvePath(cwd_, remote), false, binary);
    if (curl_easy_setopt(c_->easy, CURLOPT_BUFFERSIZE, kFileReceiveBuffer) != CURLE_OK)
        curl_easy_setopt(c_->easy, CURLOPT_BUFFERSIZE, kFileReceiveBufferBefore788);
    // No SIZE asked: a server whose SIZE is wrong still gives the file.
    if (ignoreSize) curl_easy_setopt(c_->easy, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    c_->sink = Curl::Sink::File;
    c_->file = &file;
    c_->fileFailed = false;
    const int rc = Run();
    c_->sink = Curl::Sink::None;
    c_->file = nullptr;
    const bool written = !c_->fileFailed && file.flush();
    file.close();
    if (rc != CURLE_OK || !written) {
        QFile::remove(part);
        if (!written) return Fail(err::AccessDenied, LocalWriteText(local));
        return FailCurl(rc);
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                            std::filesystem::path(local.toStdU16String()), ec);
    if (ec) {
        QFile::remove(part);
        return Fail(err::AccessDenied, LocalWriteText(local));
    }
    return true;
}

bool FtpConnection::PutFile(const QString& local, const QString& remote, bool binary) {
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) return Fail(err::FileNotFound, LocalReadText(local));
    const QString target = ResolvePath(cwd_, remote);
    if (noRename_) {
        const int rc = Send(file, target, {}, binary);
        if (c_->fileFailed) return Fail(err::FileNotFound, LocalReadText(local));
        return rc == CURLE_OK || FinishStraight(rc, target, binary ? file.size() : -1);
    }
    const QString temp = UploadTempPath(target);
    const int rc = Send(file, temp, target, binary);
    if (c_->fileFailed) {
        Fail(err::FileNotFound, LocalReadText(local));
        DiscardUpload(temp);
        return false;
    }
    return FinishUpload(rc, temp, target, binary ? file.size() : -1, local, binary);
}

int FtpConnection::Send(QFile& file, const QString& remote, const QString& renameTo, bool binary) {
    PrepareUpload(remote, renameTo, binary);
    curl_easy_setopt(c_->easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c_->easy, CURLOPT_UPLOAD_BUFFERSIZE, kFileSendBuffer);
    c_->sink = Curl::Sink::File;
    c_->file = &file;
    c_->fileFailed = false;
    const int rc = Run();
    c_->sink = Curl::Sink::None;
    c_->file = nullptr;
    return rc;
}

void FtpConnection::PrepareUpload(const QString& remote, const QString& renameTo, bool binary) {
    Prepare(remote, false, binary);
    curl_easy_setopt(c_->easy, CURLOPT_UPLOAD, 1L);
    if (renameTo.isEmpty()) return;
    // Sent only after the server confirmed the whole file.
    c_->postQuote = curl_slist_append(nullptr, ("RNFR " + remote).toUtf8().constData());
    c_->postQuote = curl_slist_append(c_->postQuote, ("RNTO " + renameTo).toUtf8().constData());
    curl_easy_setopt(c_->easy, CURLOPT_POSTQUOTE, c_->postQuote);
}

QString FtpConnection::Cause() const {
    return lastError_ == err::ExtendedError && !lastResponse_.isEmpty() ? lastResponse_ : lastErrorText_;
}

bool FtpConnection::Kept(const QString& text) {
    lastErrorText_ = text + QStringLiteral(" (") + Cause() + u')';
    return false;
}

FtpConnection::Holds FtpConnection::Check(const QString& path, qint64 size) {
    if (size < 0) return Holds::Unknown;
    const SavedError before = SaveError();
    Holds holds = Holds::Unknown;
    qint64 told = -1;
    if (FileSize(path, &told) && told == size) {
        holds = Holds::Whole;
    } else {
        // No SIZE, or a SIZE that disagrees: the listing's entry decides.
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        QList<FindData> entries;
        if (FindFiles(path, &entries)) {
            holds = Holds::Missing;
            for (const FindData& d : entries)
                if (d.name == name) holds = d.size == size ? Holds::Whole : Holds::Other;
        } else if (lastError_ == err::NoMoreFiles) {
            holds = Holds::Missing;
        }
    }
    RestoreError(before);
    return holds;
}

qint64 FtpConnection::Measure(const QString& path) {
    const SavedError before = SaveError();
    qint64 size = -1;
    if (!FileSize(path, &size)) {
        size = -1;
        QList<FindData> entries;
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        if (FindFiles(path, &entries))
            for (const FindData& d : entries)
                if (d.name == name) size = d.size;
    }
    RestoreError(before);
    return size;
}

bool FtpConnection::Settled(bool ok, const std::function<bool()>& done) {
    // A reply lost on the way: the next call opens a new connection, and
    // what the server holds tells whether the command was carried out.
    if (ok || lastError_ != err::ConnectionAborted) return ok;
    return done();
}

bool FtpConnection::FinishStraight(int rc, const QString& target, qint64 size) {
    FailCurl(rc);
    return Settled(false, [&] { return Check(target, size) == Holds::Whole; });
}

bool FtpConnection::FinishUpload(int rc, const QString& temp, const QString& target, qint64 size,
                                 const QString& local, bool binary) {
    if (rc == CURLE_OK) return true;
    bool renameTaken = c_->sawRenameReady;
    FailCurl(rc);
    if (rc != CURLE_QUOTE_ERROR) {
        // Anything but a lost reply leaves the old file as it was.
        if (lastError_ != err::ConnectionAborted || size < 0) {
            DiscardUpload(temp);
            return false;
        }
        // The reply to the file or to its rename was lost: look before
        // deleting anything.
        const SavedError lost = SaveError();
        const Holds atTemp = Check(temp, size);
        if (atTemp == Holds::Missing && Check(target, size) == Holds::Whole) return true;
        if (atTemp != Holds::Whole) {
            RestoreError(lost);
            DiscardUpload(temp);
            return false;
        }
        if (RenameFile(temp, target)) return true;
        renameTaken = c_->sawRenameReady;
        if (lastError_ != err::ExtendedError)
            return Kept(QStringLiteral("%1 quedó como estaba y la versión nueva quedó entera en %2").arg(target, temp));
    }
    const SavedError refused = SaveError();
    // A refused RNFR: this server renames nothing. The file goes straight
    // under its name, whether or not the server tells sizes.
    if (!renameTaken) return StoreInPlace(temp, target, local, binary, size, true);
    // The server takes a RNFR but refused the new name, as a server that
    // never renames over a file does. The old file goes only when a rename
    // to a free name worked and the new file there is whole.
    const QString moved = UploadTempPath(target);
    const bool wasMoved = Settled(RenameFile(temp, moved), [&] {
        return Check(moved, size) == Holds::Whole && Check(temp, size) == Holds::Missing;
    });
    if (!wasMoved) {
        if (lastError_ != err::ExtendedError)
            return Kept(QStringLiteral("%1 quedó como estaba y la versión nueva quedó entera en %2").arg(target, temp));
        RestoreError(refused);
        return StoreInPlace(temp, target, local, binary, size, false);
    }
    if (size >= 0 && Check(moved, size) != Holds::Whole) {
        // Its size cannot be told: the old file stays, the new one too.
        RestoreError(refused);
        return Kept(QStringLiteral("No se pudo comprobar el tamaño de %2 en el servidor: %1 quedó como estaba "
                                   "y la versión nueva quedó en %2")
                        .arg(target, moved));
    }
    const qint64 oldSize = Measure(target);
    const bool deleted = Settled(DeleteFile(target), [&] { return Check(target, oldSize) == Holds::Missing; });
    if (!deleted) {
        if (lastError_ != err::ExtendedError)
            return Kept(QStringLiteral("%1 pudo borrarse del servidor; la versión nueva quedó entera en %2").arg(target, moved));
        // The old file stays: the new one may still go straight over it.
        return StoreInPlace(moved, target, local, binary, size, false);
    }
    if (Settled(RenameFile(moved, target), [&] {
            return Check(moved, size) == Holds::Missing && Check(target, size) == Holds::Whole;
        }))
        return true;
    // The old file is gone: the new one stays whole where it is.
    return Kept(QStringLiteral("Se borró %1 del servidor y la versión nueva no pudo tomar su nombre: "
                               "quedó entera en %2")
                    .arg(target, moved));
}

bool FtpConnection::StoreInPlace(const QString& temp, const QString& target, const QString& local,
                                 bool binary, qint64 size, bool remember) {
    if (remember) noRename_ = true;
    const SavedError refused = SaveError();
    // A chunked upload's bytes are only on the server: they come back to a
    // local copy first, byte for byte, and must be all of them.
    QTemporaryFile spool;
    QString source = local;
    if (source.isEmpty()) {
        if (!spool.open()) {
            Fail(err::AccessDenied, LocalWriteText(spool.fileName()));
            DiscardUpload(temp);
            return false;
        }
        spool.close();
        if (!Download(temp, spool.fileName(), true, true)) {
            DiscardUpload(temp);
            return false;
        }
        if (size >= 0 && QFileInfo(spool.fileName()).size() != size) {
            RestoreError(refused);
            DiscardUpload(temp);
            return false;
        }
        source = spool.fileName();
        binary = true;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(err::FileNotFound, LocalReadText(source));
        DiscardUpload(temp);
        return false;
    }
    const int rc = Send(file, target, {}, binary);
    bool stored = rc == CURLE_OK && !c_->fileFailed;
    if (!stored) {
        if (c_->fileFailed) Fail(err::FileNotFound, LocalReadText(source));
        else FailCurl(rc);
        // Refused before a byte went: the old file is as it was.
        if (!c_->sawPreliminary && lastError_ != err::ConnectionAborted) {
            DiscardUpload(temp);
            return false;
        }
        stored = Settled(false, [&] { return Check(target, size) == Holds::Whole; });
    }
    if (!stored)
        return Kept(QStringLiteral("%1 pudo quedar incompleto en el servidor; la versión nueva quedó entera en %2")
                        .arg(target, temp));
    // The copy goes only once the file under its name is whole; its
    // removal is up to the server: one that refuses it keeps it.
    if (size >= 0 && Check(target, size) != Holds::Whole)
        return Kept(QStringLiteral("No se pudo comprobar el tamaño de %1 en el servidor; la versión nueva "
                                   "quedó también en %2")
                        .arg(target, temp));
    DiscardUpload(temp);
    RestoreError(refused);
    return true;
}

FtpConnection::SavedError FtpConnection::SaveError() const {
    return {lastError_, lastErrorText_, lastResponse_};
}

void FtpConnection::RestoreError(const SavedError& e) {
    lastError_ = e.code;
    lastErrorText_ = e.text;
    lastResponse_ = e.reply;
}

void FtpConnection::DiscardUpload(const QString& temp) {
    // A server that stopped answering would keep the user waiting again.
    if (lastError_ == err::Timeout) return;
    const SavedError kept = SaveError();
    Quote({QStringLiteral("DELE ") + temp});
    RestoreError(kept);
}

void FtpConnection::Pump(bool wait) {
    Curl& c = *c_;
    if (c.paused && (c.Pending() > 0 || c.eof)) {
        c.paused = false;
        curl_easy_pause(c.easy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(c.multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(c.multi, &left)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == c.easy) {
            c.done = true;
            c.result = m->data.result;
        }
    }
    if (!c.done && wait) curl_multi_poll(c.multi, nullptr, 0, 100, nullptr);
}

bool FtpConnection::Wait(const std::function<bool()>& until) {
    const bool done = runtime::RunBlockingUntil(WaitText(), [&] {
        if (until()) return true;
        Pump(true);
        return false;
    });
    if (!done) {
        c_->done = true;
        c_->result = CURLE_ABORTED_BY_CALLBACK;
    }
    return done;
}

bool FtpConnection::OpenFile(const QString& remote, bool write, bool binary) {
    if (Busy()) return false;
    if (!connected_) return Fail(kInvalidHandle);
    if (write) {
        uploadTarget_ = ResolvePath(cwd_, remote);
        uploadTemp_ = noRename_ ? QString() : UploadTempPath(uploadTarget_);
        uploadBinary_ = binary;
        uploadBytes_ = 0;
        if (noRename_) PrepareUpload(uploadTarget_, {}, binary);
        else PrepareUpload(uploadTemp_, uploadTarget_, binary);
    } else {
        Prepare(ResolvePath(cwd_, remote), false, binary);
    }
    Curl& c = *c_;
    c.sink = Curl::Sink::Chunks;
    c.io.clear();
    c.ioPos = 0;
    c.eof = false;
    c.paused = false;
    c.done = false;
    c.result = CURLE_OK;
    c.writing = write;
    curl_multi_add_handle(c.multi, c.easy);
    c.inMulti = true;
    // Open means the server took the RETR or STOR: wait for its 1xx reply
    // (or the end, when it refused or the file was empty).
    Wait([&c] { return c.done || c.sawPreliminary; });
    if (c.done && c.result != CURLE_OK) {
        const int rc = c.result;
        curl_multi_remove_handle(c.multi, c.easy);
        c.inMulti = false;
        return FailCurl(rc);
    }
    return true;
}

bool FtpConnection::ReadFile(char* buffer, qint64 size, qint64* read) {
    *read = 0;
    Curl& c = *c_;
    if (!c.inMulti || c.writing) return Fail(kInvalidHandle);
    Wait([&c, size] { return c.Pending() >= size || c.done; });
    if (c.done && c.result != CURLE_OK) return FailCurl(c.result);
    const qsizetype take = qsizetype(std::min<qint64>(size, c.Pending()));
    memcpy(buffer, c.io.constData() + c.ioPos, size_t(take));
    c.ioPos += take;
    c.Compact();
    *read = take;
    return true;
}

bool FtpConnection::WriteFile(const char* buffer, qint64 size) {
    Curl& c = *c_;
    if (!c.inMulti || !c.writing) return Fail(kInvalidHandle);
    if (c.done) return FailCurl(c.result == CURLE_OK ? CURLE_SEND_ERROR : c.result);
    c.io.append(buffer, qsizetype(size));
    uploadBytes_ += size;
    Wait([&c] { return c.Pending() < kWriteGather || c.done; });
    if (c.done && c.result != CURLE_OK) return FailCurl(c.result);
    return true;
}

bool FtpConnection::CloseFile() {
    Curl& c = *c_;
    if (!c.inMulti) return Fail(kInvalidHandle);
    if (c.writing) {
        c.eof = true;
        Wait([&c] { return c.done; });
    } else {
        // Every byte read: wait for the server's closing reply, so that the
        // control connection stays usable. More bytes mean the caller stopped
        // early: the transfer is dropped.
        Wait([&c] { return c.done || c.Pending() > 0; });
    }
    const bool finished = c.done;
    const bool writing = c.writing;
    const int rc = c.result;
    curl_multi_remove_handle(c.multi, c.easy);
    c.inMulti = false;
    c.sink = Curl::Sink::None;
    c.io.clear();
    c.ioPos = 0;
    lastResponse_ = c.lastReply;
    if (writing && uploadTemp_.isEmpty())
        return rc == CURLE_OK || FinishStraight(rc, uploadTarget_, uploadBinary_ ? uploadBytes_ : -1);
    if (writing)
        return FinishUpload(rc, uploadTemp_, uploadTarget_, uploadBinary_ ? uploadBytes_ : -1, {}, uploadBinary_);
    if (finished && rc != CURLE_OK) return FailCurl(rc);
    return true;
}

}  // namespace inet
