// cFTP: the system's FTP client. One object holds one session and at most one
// connection; it lists, moves through and makes remote folders, transfers
// files in one call or in 255-byte chunks with an event and a progress bar,
// renames, deletes, tells a file's size and keeps the text of the last error.
//
// Failures show no box: the result says False, -1/-2, "" or nothing, and
// GetLastErrorMessage() gives "<operation> error code: <n> Message: <text>",
// or, when the server refused (12003), its reply line alone. A success
// never clears that text. A chunked transfer runs on a worker while the
// program waits (runtime::RunBlocking); its per-chunk events and the bar
// reach the GUI thread queued, before the call returns. While it is open,
// every other call on the object fails with 12110; deleting the object then
// (from a chunk's event) aborts the transfer.
#pragma once

#include "c_dir_list.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QProgressBar;
namespace inet { class FtpConnection; }

class cFTP : public QObject {
    Q_OBJECT
public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    // Held for the caller, not applied: libcurl takes the system's proxy
    // settings (ftp_proxy, all_proxy).
    QVariant pProxyName;
    QVariant pProxyPass;

    // True when the last failure was the user's cancel of the wait.
    bool Cancelado() const { return cancelado_; }

    // The entries of the last listing (an empty list when there is none).
    cDirList& Directory();
    QString GetLastErrorMessage() const { return lastError_; }

    void CloseConnection();
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    // A port that is not a number throws runtime::Error 13; one outside
    // 0..65535 Error 6 (0 is the FTP port, 21).
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                        const QVariant& sPort);
    // Chunked transfers; both trim the names, the caller's variables too.
    bool FTPUploadFile(QString& sLocal, QString& sRemote);
    bool FTPUploadFile(const QString& sLocal, const QString& sRemote);
    bool FTPDownloadFile(QString& sLocal, QString& sRemote);
    bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    void FtpCreaArbolDirectorios(const QString& sDir);
    // The size; -1 for a missing file (nothing recorded); -2 on any other failure.
    qint64 GetFTPFileSize(const QString& sFile);
    // The list of the entries matching the filter ("*.*" every entry; a
    // folder may lead it: "/a/*.txt"), or nullptr when there are none or on a
    // failure. The list belongs to the object, until the next listing.
    cDirList* GetDirectoryListing(const QString& sFilter);
    void SetTransferASCII() { binary_ = false; }
    void SetTransferBinary() { binary_ = true; }
    void SetModeActive() { passive_ = false; }
    void SetModePassive() { passive_ = true; }

signals:
    // After every 255-byte chunk, and once at the end with both equal.
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    struct Vivo;
    struct FallaTransferencia;
    // After each chunk: the bar (when asked) and the event; false once the object is gone.
    using Aviso = std::function<bool(qint64 actual, qint64 total, bool barra)>;
    enum class Transferencia { Hecha, Fallida, ObjetoBorrado };
    // One chunked transfer on a worker while the program waits: opens the
    // remote file and hands the connection to `chunks`, which moves the
    // bytes, closes it, and leaves what failed in `falla`. A failure is
    // registered here and the transfer closed; after ObjetoBorrado the
    // caller touches nothing of the object.
    Transferencia Transferir(const QString& texto, const QString& sRemote, bool write,
                             const QString& sLocal, const QString& tagAbrir,
                             const std::function<void(qint64)>& barra,
                             const std::function<void(inet::FtpConnection&, const Aviso&,
                                                      FallaTransferencia&)>& chunks);
    void RegistraFalla(const FallaTransferencia& falla, const QString& sLocal);
    void RegistraError(long code, const QString& operation, const QString& message = {});
    void RegistraErrorConexion(const QString& operation);
    bool Ocupado(const QString& operation);
    QProgressBar* Barra() const;

    // Shared with a transfer's worker, which keeps both while it runs.
    std::shared_ptr<inet::FtpConnection> conn_;
    std::unique_ptr<cDirList> dir_;
    std::shared_ptr<Vivo> vivo_;
    bool cancelado_ = false;
    QString lastError_;
    bool binary_ = false;   // ASCII at creation
    bool passive_ = false;  // active at creation
};
