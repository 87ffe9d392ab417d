// The FTP connection against a real server (pyftpdlib on loopback).
#include "platform/inet/ftp_connection.h"
#include "platform/inet/inet_errors.h"
#include "platform/runtime/blocking_job.h"
#include "support/file_bytes.h"
#include "support/cancelling_waiter.h"
#include "support/ftp_server.h"
#include "support/growth.h"
#include "support/held_port.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace inet;
using testing_support::Bytes;
using testing_support::CancellingWaiter;
using testing_support::FtpTestServer;
using testing_support::HeldPort;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class FtpConnectionTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(remote_.isValid() && local_.isValid());
        server_ = std::make_unique<FtpTestServer>(remote_.path());
        ASSERT_TRUE(server_->Started());
    }
    bool Connect(FtpConnection& c, bool passive = true) {
        return c.Connect(server_->Host(), server_->Port(), "u", "p", passive);
    }
    QString R(const QString& name) const { return remote_.filePath(name); }
    QString L(const QString& name) const { return local_.filePath(name); }

    QTemporaryDir remote_, local_;
    std::unique_ptr<FtpTestServer> server_;
};

TEST_F(FtpConnectionTest, LogsInOnceAndEveryCallRidesThatConnection) {
    FtpConnection c;
    ASSERT_TRUE(Connect(c)) << c.LastErrorText().toStdString();
    EXPECT_EQ(c.CurrentDirectory(), "/");
    WriteFile(L("a.bin"), Bytes(1000));
    EXPECT_TRUE(c.CreateDirectory("d"));
    EXPECT_TRUE(c.SetCurrentDirectory("d"));
    EXPECT_EQ(c.CurrentDirectory(), "/d");
    EXPECT_TRUE(c.PutFile(L("a.bin"), "a.bin", true));
    qint64 size = 0;
    EXPECT_TRUE(c.FileSize("/d/a.bin", &size));
    EXPECT_EQ(size, 1000);
    QList<FindData> entries;
    EXPECT_TRUE(c.FindFiles("*.*", &entries));
    EXPECT_TRUE(c.GetFile("a.bin", L("b.bin"), true));
    EXPECT_TRUE(c.RenameFile("a.bin", "../c.bin"));
    EXPECT_TRUE(QFile::exists(R("c.bin")));
    EXPECT_TRUE(c.SetCurrentDirectory(".."));
    EXPECT_TRUE(c.DeleteFile("c.bin"));
    EXPECT_TRUE(c.RemoveDirectory("/d"));
    EXPECT_FALSE(QDir(R("d")).exists());
    EXPECT_EQ(ReadFile(L("b.bin")), Bytes(1000));
    // Names go out in UTF-8, blanks and URL characters included.
    const QString name = QString::fromUtf8("Año #1; 50%.txt");
    EXPECT_TRUE(c.PutFile(L("b.bin"), name, true));
    EXPECT_EQ(ReadFile(R(name)), Bytes(1000));
    EXPECT_TRUE(c.FindFiles(QString::fromUtf8("año*"), &entries));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, name);
    EXPECT_EQ(server_->Logins(), 1);
}

TEST_F(FtpConnectionTest, RefusedAndUnreachable) {
    FtpConnection c;
    EXPECT_FALSE(c.Connect(server_->Host(), server_->Port(), "u", "secreta-mala", true));
    EXPECT_EQ(c.LastError(), err::LoginFailure);
    EXPECT_FALSE(c.LastErrorText().contains("secreta"));
    EXPECT_FALSE(c.IsConnected());

    EXPECT_FALSE(c.Connect("127.0.0.2", server_->Port(), "u", "p", true));
    EXPECT_EQ(c.LastError(), err::CannotConnect);
    const quint16 port = server_->Port();
    server_->Kill();
    EXPECT_FALSE(c.Connect("127.0.0.1", port, "u", "p", true));
    EXPECT_EQ(c.LastError(), err::CannotConnect);
    EXPECT_FALSE(c.SetCurrentDirectory("/"));
}

TEST(FtpConnectionTimeout, ASilentServerEndsInATimeOut) {
    // A socket that takes connections and never says a word.
    const HeldPort silent(HeldPort::Silent);
    // The wait follows the time-outs set: twice the time-outs, about twice
    // the wait (the defaults, 20 and 60 s, would give the same wait twice).
    const double crece = testing_support::WaitRatio(
        [&](int segundos) {
            FtpConnection c;
            c.SetTimeouts(segundos, segundos);
            EXPECT_FALSE(c.Connect("127.0.0.1", silent.Number(), "u", "p", true));
            EXPECT_EQ(c.LastError(), err::Timeout);
        },
        1, 2);
    EXPECT_GT(crece, 1.5) << crece;
    EXPECT_LT(crece, 3.0) << crece;
}

// A server that stalls a listing: the call waits on a worker while the GUI
// thread's timers keep running, and the user's cancel ends it at once. The
// session serves the next call.
TEST_F(FtpConnectionTest, AStalledListLeavesTheGuiThreadFreeAndCancelEndsTheWait) {
    FtpTestServer::Options o;
    o.extraArgs = {"--stall-list"};
    FtpTestServer stalling(remote_.path(), o);
    ASSERT_TRUE(stalling.Started());
    FtpConnection c;
    ASSERT_TRUE(c.Connect(stalling.Host(), stalling.Port(), "u", "p", true));
    WriteFile(R("a.txt"), "hola");
    CancellingWaiter waiter(400);
    QList<FindData> entries;
    EXPECT_FALSE(c.FindFiles("*.*", &entries));
    EXPECT_EQ(c.LastError(), err::OperationCancelled);
    EXPECT_EQ(waiter.texts, QStringList{"Comunicando con el servidor FTP 127.0.0.1"});
    EXPECT_GE(waiter.ticks, 5);  // 400 ms of a 20 ms timer, on a loaded machine too
    EXPECT_GE(waiter.cancelToEnd, 0);
    EXPECT_LT(waiter.cancelToEnd, 1000);
    qint64 size = 0;
    EXPECT_TRUE(c.FileSize("a.txt", &size)) << c.LastErrorText().toStdString();
    EXPECT_EQ(size, 4);
}

TEST_F(FtpConnectionTest, RefusalsKeepTheServersReply) {
    FtpConnection c;
    ASSERT_TRUE(Connect(c));
    EXPECT_FALSE(c.DeleteFile("no-existe.txt"));
    EXPECT_EQ(c.LastError(), err::ExtendedError);
    EXPECT_TRUE(c.LastResponseInfo().startsWith("550 ")) << c.LastResponseInfo().toStdString();
    qint64 size = 7;
    EXPECT_FALSE(c.FileSize("no-existe.txt", &size));
    EXPECT_EQ(c.LastError(), err::NoMoreFiles);
    EXPECT_EQ(size, 7);
    EXPECT_FALSE(c.SetCurrentDirectory("/no/hay"));
    EXPECT_EQ(c.LastError(), err::ExtendedError);
    EXPECT_EQ(c.CurrentDirectory(), "/");
    EXPECT_FALSE(c.GetFile("no-existe.txt", L("x"), true));
    EXPECT_FALSE(QFile::exists(L("x")));
    EXPECT_FALSE(QFile::exists(L("x.part")));
    EXPECT_FALSE(c.PutFile(L("falta.txt"), "falta.txt", true));
    EXPECT_EQ(c.LastError(), err::FileNotFound);
    EXPECT_FALSE(QFile::exists(R("falta.txt")));
}

TEST_P(FtpConnectionTest, ListsByMlsdOrListInBothModes) {
    const bool passive = GetParam();
    QDir(remote_.path()).mkdir("sub");
    WriteFile(R("a.txt"), "hola");
    WriteFile(R("ro.txt"), "x");
    QFile::setPermissions(R("ro.txt"), QFile::ReadOwner | QFile::ReadGroup);
    QDir(remote_.path()).mkdir("vacia");
    for (bool noMlsd : {false, true}) {
        SCOPED_TRACE(noMlsd ? "LIST" : "MLSD");
        FtpTestServer::Options o;
        o.noMlsd = noMlsd;
        FtpTestServer server(remote_.path(), o);
        ASSERT_TRUE(server.Started());
        FtpConnection c;
        ASSERT_TRUE(c.Connect(server.Host(), server.Port(), "u", "p", passive));
        QList<FindData> e;
        ASSERT_TRUE(c.FindFiles("*.*", &e)) << c.LastError();
        std::sort(e.begin(), e.end(), [](auto& a, auto& b) { return a.name < b.name; });
        ASSERT_EQ(e.size(), 4);
        EXPECT_EQ(e[0].name, "a.txt");
        EXPECT_EQ(e[0].attributes, 0x80u);
        EXPECT_EQ(e[0].size, 4);
        EXPECT_EQ(e[1].name, "ro.txt");
        EXPECT_EQ(e[1].attributes, 0x81u);
        EXPECT_EQ(e[2].name, "sub");
        EXPECT_EQ(e[2].attributes, 0x10u);
        const qint64 age = FromFileTime(e[0].lastWriteTime).secsTo(QDateTime::currentDateTimeUtc());
        EXPECT_LT(std::abs(age), 120);
        EXPECT_TRUE(c.FindFiles("/sub/../*.TXT", &e));
        EXPECT_EQ(e.size(), 2);
        EXPECT_FALSE(c.FindFiles("/vacia/*.*", &e));
        EXPECT_EQ(c.LastError(), err::NoMoreFiles);
        EXPECT_TRUE(e.isEmpty());
        WriteFile(L("up.bin"), Bytes(70000));
        EXPECT_TRUE(c.PutFile(L("up.bin"), "/sub/up.bin", true));
        EXPECT_TRUE(c.GetFile("/sub/up.bin", L("down.bin"), true));
        EXPECT_EQ(ReadFile(L("down.bin")), Bytes(70000));
        EXPECT_TRUE(c.DeleteFile("/sub/up.bin"));
        EXPECT_EQ(server.Logins(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FtpConnectionTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST_F(FtpConnectionTest, ChunkedTransfersAndTheBusyGuard) {
    FtpConnection c;
    ASSERT_TRUE(Connect(c));
    const QByteArray data = Bytes(300000, 7);
    ASSERT_TRUE(c.OpenFile("big.bin", true, true));
    for (qsizetype at = 0; at < data.size(); at += 255)
        ASSERT_TRUE(c.WriteFile(data.constData() + at, std::min<qsizetype>(255, data.size() - at)));
    // Any other call while the transfer is open.
    EXPECT_FALSE(c.DeleteFile("x"));
    EXPECT_EQ(c.LastError(), err::TransferInProgress);
    EXPECT_FALSE(c.OpenFile("y", false, true));
    EXPECT_EQ(c.LastError(), err::TransferInProgress);
    EXPECT_TRUE(c.CloseFile());
    EXPECT_EQ(ReadFile(R("big.bin")), data);

    ASSERT_TRUE(c.OpenFile("big.bin", false, true));
    QByteArray back;
    char buf[1000];
    qint64 got = 0;
    do {
        ASSERT_TRUE(c.ReadFile(buf, 999, &got));
        back.append(buf, got);
    } while (got > 0);
    EXPECT_TRUE(c.CloseFile());
    EXPECT_EQ(back, data);
    EXPECT_EQ(server_->Logins(), 1);

    EXPECT_FALSE(c.OpenFile("no-existe", false, true));
    EXPECT_EQ(c.LastError(), err::ExtendedError);
    EXPECT_FALSE(c.TransferOpen());

    // Dropped while open: the connection goes with it, nothing hangs.
    auto d = std::make_unique<FtpConnection>();
    ASSERT_TRUE(Connect(*d));
    ASSERT_TRUE(d->OpenFile("big.bin", false, true));
    ASSERT_TRUE(d->ReadFile(buf, 10, &got));
    d.reset();
}

TEST_F(FtpConnectionTest, AServerThatDiesInTheMiddleOfATransfer) {
    WriteFile(R("big.bin"), Bytes(20 << 20));
    FtpConnection c;
    ASSERT_TRUE(Connect(c));
    ASSERT_TRUE(c.OpenFile("big.bin", false, true));
    char buf[4096];
    qint64 got = 0, total = 0;
    bool ok = true;
    while (ok) {
        ok = c.ReadFile(buf, sizeof buf, &got);
        if (!ok || got == 0) break;
        total += got;
        if (total >= (1 << 20) && server_->Started()) server_->Kill();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.LastError(), err::ConnectionAborted);
    EXPECT_LT(total, 20 << 20);
    c.CloseFile();
}

// While a wait runs, looks every few milliseconds at the largest upload
// under a temporary name in a folder; once it holds a MiB, cancels the wait
// once. The server stalls the upload there, so the cancel always comes in
// the middle.
class MidUploadCanceller : public runtime::Waiter {
public:
    explicit MidUploadCanceller(const QString& folder) : folder_(folder) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (done_ || PartBytes(folder_) < (1 << 20)) return;
            done_ = true;
            cancel_();
        });
        runtime::SetWaiter(this);
    }
    ~MidUploadCanceller() override { runtime::SetWaiter(nullptr); }
    void Begin(const QString&, std::function<void()> cancel) override {
        cancel_ = std::move(cancel);
        poll_.start(2);
    }
    void End() override { poll_.stop(); }
    bool Acted() const { return done_; }

    static qint64 PartBytes(const QString& folder) {
        qint64 most = 0;
        for (QDirIterator it(folder, {"*.part"}, QDir::Files); it.hasNext();)
            most = std::max(most, it.nextFileInfo().size());
        return most;
    }

private:
    QString folder_;
    std::function<void()> cancel_;
    QTimer poll_;
    bool done_ = false;
};

// Sends local to remote in 64 KB pieces through the chunked calls; after
// each piece `sent` hears the bytes given so far.
bool ChunkedUpload(FtpConnection& c, const QByteArray& data, const QString& remote,
                   const std::function<void(qint64)>& sent = {}) {
    if (!c.OpenFile(remote, true, true)) return false;
    for (qsizetype at = 0; at < data.size(); at += 65536) {
        if (!c.WriteFile(data.constData() + at, std::min<qsizetype>(65536, data.size() - at))) {
            c.CloseFile();
            return false;
        }
        if (sent) sent(at + 65536);
    }
    return c.CloseFile();
}

QStringList RemoteFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// An upload that ends in the middle (the server gone, the user's cancel)
// leaves the old file whole under its name; the next whole upload lands
// there. A temporary file is deleted when the server still answers. The
// server itself stops the upload once a MiB of it is on its disk.
TEST_F(FtpConnectionTest, AnInterruptedUploadLeavesTheOldFileWhole) {
    struct Case {
        const char* what;
        bool chunked;
        bool dies;  // else it stalls and the user cancels
    };
    const QByteArray old = "la version vieja, entera";
    const QByteArray big = Bytes(4 << 20, 9);
    WriteFile(L("subir.bin"), big);
    for (const Case& k : {Case{"one call, server gone", false, true},
                          Case{"one call, cancelled", false, false},
                          Case{"chunked, server gone", true, true}}) {
        SCOPED_TRACE(k.what);
        QDir(remote_.path()).removeRecursively();
        QDir().mkpath(remote_.path());
        FtpTestServer::Options o;
        o.extraArgs = {"--stop-upload-at", QString::number(1 << 20), "--stop-how", k.dies ? "die" : "stall"};
        server_ = std::make_unique<FtpTestServer>(remote_.path(), o);
        ASSERT_TRUE(server_->Started());
        WriteFile(R("subir.bin"), old);
        FtpConnection c;
        ASSERT_TRUE(Connect(c));
        bool ok = true;
        if (k.chunked) {
            ok = ChunkedUpload(c, big, "subir.bin");
        } else if (k.dies) {
            ok = c.PutFile(L("subir.bin"), "subir.bin", true);
        } else {
            MidUploadCanceller canceller(remote_.path());
            ok = c.PutFile(L("subir.bin"), "subir.bin", true);
            EXPECT_TRUE(canceller.Acted());
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(c.LastError(), k.dies ? err::ConnectionAborted : err::OperationCancelled)
            << c.LastErrorText().toStdString();
        EXPECT_EQ(ReadFile(R("subir.bin")), old);
        if (!k.dies) {
            EXPECT_EQ(RemoteFiles(remote_.path()), QStringList{"subir.bin"});
        }

        if (k.dies) {
            server_ = std::make_unique<FtpTestServer>(remote_.path());
            ASSERT_TRUE(server_->Started());
        }
        const QStringList before = RemoteFiles(remote_.path());
        FtpConnection d;
        ASSERT_TRUE(Connect(d));
        EXPECT_TRUE(k.chunked ? ChunkedUpload(d, big, "subir.bin")
                              : d.PutFile(L("subir.bin"), "subir.bin", true))
            << d.LastErrorText().toStdString();
        EXPECT_TRUE(ReadFile(R("subir.bin")) == big);
        EXPECT_EQ(RemoteFiles(remote_.path()), before);
    }
}

// Accounts without the right to rename (and without the right to delete):
// the old file is never lost, the new one lands whole by the one-call and
// the chunked upload, over a file and as a new one, on a connection's first
// upload and on later ones; a temporary file stays only where the server
// refuses its removal.
TEST_F(FtpConnectionTest, UploadsOnAccountsThatCannotRenameOrDelete) {
    const QByteArray one = Bytes(300000, 5), chunks = Bytes(200000, 6);
    WriteFile(L("uno.bin"), one);
    for (const char* perm : {"elradfmwMT", "elradmw", "elramw"}) {
        SCOPED_TRACE(perm);
        QDir(remote_.path()).removeRecursively();
        QDir().mkpath(remote_.path());
        FtpTestServer::Options o;
        o.extraArgs = {"--perm", perm};
        FtpTestServer server(remote_.path(), o);
        ASSERT_TRUE(server.Started());
        // Each connection begins once by the one-call upload and once by the
        // chunked one: the first upload is the one that finds out.
        for (bool chunkedFirst : {false, true}) {
            SCOPED_TRACE(chunkedFirst ? "chunked first" : "one call first");
            WriteFile(R("a.bin"), "viejo a");
            WriteFile(R("c.bin"), "viejo c");
            QFile::remove(R("n.bin"));
            QFile::remove(R("m.bin"));
            FtpConnection c;
            ASSERT_TRUE(c.Connect(server.Host(), server.Port(), "u", "p", true));
            auto oneCall = [&](const char* name) {
                EXPECT_TRUE(c.PutFile(L("uno.bin"), name, true)) << name << " " << c.LastErrorText().toStdString();
                EXPECT_TRUE(ReadFile(R(name)) == one) << name;
            };
            auto chunked = [&](const char* name) {
                EXPECT_TRUE(ChunkedUpload(c, chunks, name)) << name << " " << c.LastErrorText().toStdString();
                EXPECT_TRUE(ReadFile(R(name)) == chunks) << name;
            };
            if (chunkedFirst) chunked("c.bin");
            oneCall("a.bin");
            oneCall("n.bin");
            if (!chunkedFirst) chunked("c.bin");
            chunked("m.bin");
        }
        const QStringList files = RemoteFiles(remote_.path());
        const QStringList parts = files.filter(QRegularExpression("\\.part$"));
        EXPECT_EQ(files.size() - parts.size(), 4) << files.join(", ").toStdString();
        if (QString(perm).contains('d')) {
            EXPECT_TRUE(parts.isEmpty()) << parts.join(", ").toStdString();
        } else {
            // One left by each connection's first upload, whole.
            EXPECT_EQ(parts.size(), 2) << parts.join(", ").toStdString();
            for (const QString& p : parts) {
                const QByteArray bytes = ReadFile(R(p));
                EXPECT_TRUE(bytes == one || bytes == chunks) << p.toStdString();
            }
        }
    }
}

// A server that refuses to rename over an existing file still gets the new
// file under its name; one that refuses the upload keeps the old one.
TEST_F(FtpConnectionTest, UploadsOverAFileOnAServerThatNeverRenamesOverOne) {
    FtpTestServer::Options o;
    o.extraArgs = {"--no-rename-over", "--fail-first-stor", "b.bin", "--no-rename-to", "d.bin"};
    FtpTestServer server(remote_.path(), o);
    ASSERT_TRUE(server.Started());
    FtpConnection c;
    ASSERT_TRUE(c.Connect(server.Host(), server.Port(), "u", "p", true));
    WriteFile(L("a.bin"), Bytes(70000, 2));
    for (const QByteArray& before : {QByteArray(), QByteArray("viejo")}) {
        if (!before.isEmpty()) WriteFile(R("a.bin"), before);
        EXPECT_TRUE(c.PutFile(L("a.bin"), "a.bin", true)) << c.LastErrorText().toStdString();
        EXPECT_EQ(ReadFile(R("a.bin")), Bytes(70000, 2));
        if (!before.isEmpty()) WriteFile(R("c.bin"), before);
        EXPECT_TRUE(ChunkedUpload(c, Bytes(3000, 4), "c.bin")) << c.LastErrorText().toStdString();
        EXPECT_EQ(ReadFile(R("c.bin")), Bytes(3000, 4));
    }
    WriteFile(R("b.bin"), "viejo");
    EXPECT_FALSE(c.PutFile(L("a.bin"), "b.bin", true));
    EXPECT_EQ(c.LastError(), err::ExtendedError);
    EXPECT_EQ(ReadFile(R("b.bin")), "viejo");
    EXPECT_EQ(RemoteFiles(remote_.path()), QStringList({"a.bin", "b.bin", "c.bin"}));

    // The old file deleted and the rename onto its name refused after all:
    // the new one stays whole under its temporary name, and the error says
    // both.
    WriteFile(R("d.bin"), "viejo");
    EXPECT_FALSE(c.PutFile(L("a.bin"), "d.bin", true));
    EXPECT_EQ(c.LastError(), err::ExtendedError);
    const QStringList parts = RemoteFiles(remote_.path()).filter(QRegularExpression("^d\\.bin\\..*\\.part$"));
    ASSERT_EQ(parts.size(), 1) << RemoteFiles(remote_.path()).join(", ").toStdString();
    EXPECT_EQ(ReadFile(R(parts[0])), Bytes(70000, 2));
    EXPECT_TRUE(c.LastErrorText().contains("/d.bin ")) << c.LastErrorText().toStdString();
    EXPECT_TRUE(c.LastErrorText().contains("/" + parts[0])) << c.LastErrorText().toStdString();
}

}  // namespace
