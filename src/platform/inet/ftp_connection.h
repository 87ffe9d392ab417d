// One FTP connection over libcurl, standing in for WinINet's FTP calls. It
// logs in once and keeps its control connection for every later call; it
// keeps its own current folder, and every call goes out on an absolute path.
// A failed call returns false (or nothing) and leaves LastError() and, for
// a refusal of the server (12003), LastResponseInfo(). Every wait on the
// network goes through runtime::RunBlocking (off the GUI thread, under the
// program's banner); the user's cancel ends it with 12017.
#pragma once

#include "ftp_listing.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace inet {

class FtpConnection {
public:
    FtpConnection();
    ~FtpConnection();  // aborts an open transfer and closes the connection
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Seconds to connect, and without a byte or a reply, before a call ends
    // with 12002 (20 and 60 unless changed).
    void SetTimeouts(int connectSeconds, int idleSeconds);

    // Whether libcurl gave a handle (false: nothing works; error 12004).
    bool IsValid() const;

    // Connects and logs in at once (passive or active data connections).
    // The password goes to libcurl alone, never into a URL or a text.
    bool Connect(const QString& host, int port, const QString& user, const QString& password,
                 bool passive);
    // Drops the connection (a new one needs Connect).
    void Close();
    bool IsConnected() const;

    long LastError() const { return lastError_; }
    // The Spanish text of the last error (with the local path for 2 and 5).
    QString LastErrorText() const { return lastErrorText_; }
    // The server's last reply line ("550 No such file or directory.").
    QString LastResponseInfo() const { return lastResponse_; }

    QString CurrentDirectory() const { return cwd_; }
    bool SetCurrentDirectory(const QString& path);
    bool CreateDirectory(const QString& path);
    bool RemoveDirectory(const QString& path);
    bool DeleteFile(const QString& path);
    bool RenameFile(const QString& from, const QString& to);
    // The size of a remote file (asked in binary). A missing file: false, error 18.
    bool FileSize(const QString& path, qint64* size);

    // The entries of the pattern's folder that match its last part ("*.*"
    // every entry), by MLSD, or LIST when the server has no MLSD. Nothing
    // matching: false with error 18.
    bool FindFiles(const QString& pattern, QList<FindData>* entries);

    // One-call transfers. A download goes to "<local>.part", which replaces
    // the local file only when the whole file arrived. An upload goes to
    // "<remote>.<random>.part" in the same folder, renamed to the remote name
    // once the server confirmed the whole file; a failed one is deleted
    // there (when the server still answers) and the old file stays. A
    // server that refuses renames onto an existing file gets the old file
    // deleted first, only once a rename to a free name worked and the new
    // file there is whole (by SIZE, else the listing). A server that renames
    // nothing gets the file straight under its name, this upload and every
    // later one of the connection: a failure in the middle then leaves the
    // file cut short, as such a server allows. A reply lost on the way is
    // settled by looking at the server before anything is deleted. A failure
    // that keeps the new file under a temporary name says so in
    // LastErrorText(), naming both files and the cause.
    bool GetFile(const QString& remote, const QString& local, bool binary);
    bool PutFile(const QString& local, const QString& remote, bool binary);

    // A chunked transfer: open, read or write any number of times, close.
    // While it is open every other call fails with 12110.
    bool OpenFile(const QString& remote, bool write, bool binary);
    // Reads up to size bytes; *read = 0 at the end of the file.
    bool ReadFile(char* buffer, qint64 size, qint64* read);
    // Takes the bytes; they go out when enough are gathered, or at the close.
    bool WriteFile(const char* buffer, qint64 size);
    // Ends the transfer; false when the server did not confirm it. An upload
    // goes under its name as PutFile's does.
    bool CloseFile();
    bool TransferOpen() const;

private:
    struct Curl;
    bool Busy();
    bool Fail(long code, const QString& text = {});
    bool FailCurl(int curlCode);
    void Prepare(const QString& absolutePath, bool folder, bool binary);
    int Run();
    // Drives the open chunked transfer until `until` holds; false when the
    // user cancelled (the transfer then ends with 12017).
    bool Wait(const std::function<bool()>& until);
    QString WaitText() const;
    bool ListWith(bool mlsd, const QString& folder, QByteArray* body, int* curlCode);
    bool Quote(const QStringList& commands);
    // GetFile; with ignoreSize the server's SIZE is not asked (the bytes
    // are counted by the caller).
    bool Download(const QString& remote, const QString& local, bool binary, bool ignoreSize);
    // Sends the open local file as remote; with renameTo, renamed to it once
    // the server confirmed the whole file. libcurl's result.
    int Send(QFile& file, const QString& remote, const QString& renameTo, bool binary);
    void PrepareUpload(const QString& remote, const QString& renameTo, bool binary);
    // The end of an upload to temp with libcurl's result. When the server
    // refused the rename onto target: with renames possible, the new file
    // goes to a free name, the old one is deleted and the new one renamed
    // onto its name; without, the new one is sent again straight to target
    // (StoreInPlace). A reply lost on the way is settled by looking at the
    // server on a new connection. size: the bytes sent in binary (-1 in
    // text); local: the file sent ("" chunked).
    bool FinishUpload(int rc, const QString& temp, const QString& target, qint64 size,
                      const QString& local, bool binary);
    // The end of an upload straight under target that libcurl failed.
    bool FinishStraight(int rc, const QString& target, qint64 size);
    // The file straight under its name (from local, or from temp's bytes),
    // then temp deleted once target is whole. With remember, every later
    // upload of this connection goes straight (a server that renames nothing).
    bool StoreInPlace(const QString& temp, const QString& target, const QString& local, bool binary,
                      qint64 size, bool remember);
    // What the server holds under path against the size sent (SIZE, else
    // the listing; Unknown in text or when neither answers).
    enum class Holds { Whole, Other, Missing, Unknown };
    Holds Check(const QString& path, qint64 size);
    // A remote file's size by SIZE or the listing; -1 when neither tells it.
    qint64 Measure(const QString& path);
    // ok, or after a lost reply whether `done` finds the command carried out.
    bool Settled(bool ok, const std::function<bool()>& done);
    // The server's reply for a refusal, else the error's text.
    QString Cause() const;
    // Fails with a text naming what the server kept, and the cause.
    bool Kept(const QString& text);
    struct SavedError {
        long code;
        QString text, reply;
    };
    SavedError SaveError() const;
    void RestoreError(const SavedError& e);
    // Deletes a failed upload's temporary file; the last error stays.
    void DiscardUpload(const QString& temp);
    void Pump(bool wait);

    std::unique_ptr<Curl> c_;
    QString host_, user_, password_;
    int port_ = 21;
    long connectTimeout_ = 20;
    long idleTimeout_ = 60;
    bool passive_ = true;
    bool connected_ = false;
    bool noMlsd_ = false;
    bool noRename_ = false;  // the server refused a RNFR: uploads go straight
    QString cwd_ = QStringLiteral("/");
    QString uploadTemp_, uploadTarget_;  // the open chunked upload (no temp: straight)
    bool uploadBinary_ = true;
    qint64 uploadBytes_ = 0;
    long lastError_ = 0;
    QString lastErrorText_;
    QString lastResponse_;
};

}  // namespace inet
