// Uploads against the servers as they are: accounts that may or may not
// rename, rename over a file, delete; SIZE answered, missing or wrong; a
// reply lost after STOR, RNTO or DELE; a disk that fills part-way; a file
// held open by another program. Each server is one case; inside it, every
// fault by both ways of both clients (FtpConnection, cFTP), over an
// existing file and as a new one.
//
// The oracle looks at the server's folder alone: the name holds the whole
// old or the whole new file (byte-compared), the local file is intact, a
// server that can take the file gets it, a failure that keeps the new file
// under a temporary name names both files, and the next upload on the
// same connection lands.
#include "ftp/c_ftp.h"
#include "ftp/sw_ftpc.h"
#include "platform/inet/ftp_connection.h"
#include "support/file_bytes.h"
#include "support/ftp_server.h"
#include "support/scripted_operator.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testing_support::Bytes;
using testing_support::FtpTestServer;
using testing_support::ReadFile;
using testing_support::ScriptedOperator;
using testing_support::WriteFile;

namespace {

enum class Rename { No, Over, NotOver };
enum class Dele { Yes, No, Locked };
enum class Size { Ok, None, Lie };

struct Server {
    Rename rename;
    Dele dele;
    Size size;
};

std::string Name(const Server& s) {
    const char* r[] = {"NoRename", "RenameOver", "RenameNotOver"};
    const char* d[] = {"Dele", "NoDele", "Locked"};
    const char* z[] = {"Size", "NoSize", "LyingSize"};
    return std::string(r[int(s.rename)]) + d[int(s.dele)] + z[int(s.size)];
}

// One client of the two, behind the same two calls.
class Client {
public:
    virtual ~Client() = default;
    virtual bool Connect(const FtpTestServer& s) = 0;
    virtual bool Upload(const QString& local, const QString& remote, bool chunked) = 0;
    virtual QString Message() const = 0;
};

class ConnectionClient : public Client {
public:
    bool Connect(const FtpTestServer& s) override {
        return c_.Connect(s.Host(), s.Port(), "u", "p", true);
    }
    bool Upload(const QString& local, const QString& remote, bool chunked) override {
        if (!chunked) return c_.PutFile(local, remote, true);
        QFile f(local);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray data = f.readAll();
        if (!c_.OpenFile(remote, true, true)) return false;
        for (qsizetype at = 0; at < data.size(); at += 1000) {
            if (!c_.WriteFile(data.constData() + at, std::min<qsizetype>(1000, data.size() - at))) {
                c_.CloseFile();
                return false;
            }
        }
        return c_.CloseFile();
    }
    QString Message() const override { return c_.LastErrorText() + u' ' + c_.LastResponseInfo(); }

private:
    inet::FtpConnection c_;
};

class CFtpClient : public Client {
public:
    bool Connect(const FtpTestServer& s) override {
        f_.SetModePassive();
        f_.SetTransferBinary();
        return f_.OpenConnection(s.Host(), "u", "p", s.PortText());
    }
    bool Upload(const QString& local, const QString& remote, bool chunked) override {
        return chunked ? f_.FTPUploadFile(local, remote) : f_.SimpleFTPPutFile(local, remote);
    }
    QString Message() const override { return f_.GetLastErrorMessage(); }

private:
    cFTP f_;
};

class UploadMatrix : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override { ModoComando = 1; }  // no form shows the server's reply
    void TearDown() override { ModoComando = 0; }
    ScriptedOperator op_;
};

QStringList Parts(const QString& folder, const QString& name) {
    return QDir(folder).entryList({name + ".*.part"}, QDir::Files);
}

TEST_P(UploadMatrix, TheNameHoldsAWholeFileAndNothingIsLost) {
    const Server s = GetParam();
    QTemporaryDir remote, local;
    ASSERT_TRUE(remote.isValid() && local.isValid());
    FtpTestServer::Options o;
    QString perm = "elradfmwMT";
    if (s.rename == Rename::No) perm.remove('f');
    if (s.dele == Dele::No) perm.remove('d');
    o.extraArgs = {"--perm", perm, "--size", QStringList{"ok", "none", "lie"}[int(s.size)]};
    if (s.rename == Rename::NotOver) o.extraArgs << "--no-rename-over";
    if (s.dele == Dele::Locked) o.extraArgs << "--locked";
    FtpTestServer server(remote.path(), o);
    ASSERT_TRUE(server.Started());

    const QByteArray old = Bytes(1700, 1), fresh = Bytes(3000, 2), next = Bytes(2500, 3);
    WriteFile(local.filePath("nuevo.bin"), fresh);
    WriteFile(local.filePath("otro.bin"), next);
    const bool deletes = s.dele != Dele::No;
    for (const char* fault : {"ok", "pierde-stor", "pierde-rnto", "pierde-dele", "lleno"}) {
        for (bool cftp : {false, true}) {
            for (bool chunked : {false, true}) {
                for (bool existing : {false, true}) {
                    const QString name = QStringLiteral("%1-%2%3%4.bin")
                                             .arg(fault, cftp ? "cftp" : "conn", chunked ? "-trozos" : "",
                                                  existing ? "-existe" : "");
                    SCOPED_TRACE(name.toStdString());
                    const QString target = remote.filePath(name);
                    if (existing) WriteFile(target, old);
                    std::unique_ptr<Client> c;
                    if (cftp) c = std::make_unique<CFtpClient>();
                    else c = std::make_unique<ConnectionClient>();
                    ASSERT_TRUE(c->Connect(server)) << c->Message().toStdString();

                    // A fault of the server's own making ends in the old file
                    // or the new one, never in a cut or missing one.
                    const bool locked = s.dele == Dele::Locked && existing;
                    const bool ok = c->Upload(local.filePath("nuevo.bin"), "/" + name, chunked);
                    const QString message = c->Message();
                    const QByteArray now = ReadFile(target);
                    EXPECT_TRUE(now == fresh || (existing && now == old) || (!existing && !QFile::exists(target)))
                        << now.size() << " bytes; " << message.toStdString();
                    EXPECT_EQ(ReadFile(local.filePath("nuevo.bin")), fresh);
                    if (ok) { EXPECT_TRUE(now == fresh) << now.size(); }
                    // A lost reply is settled by looking: the server took the file.
                    const bool canTake = !locked && QString(fault) != "lleno";
                    if (canTake) { EXPECT_TRUE(ok) << message.toStdString(); }
                    if (!canTake) { EXPECT_FALSE(ok) << message.toStdString(); }
                    if (QString(fault) == "lleno") { EXPECT_TRUE(message.contains("452")) << message.toStdString(); }
                    if (locked && QString(fault) != "lleno") { EXPECT_TRUE(message.contains("en uso")) << message.toStdString(); }
                    // A whole copy left by a failure is named with the name it was meant for.
                    for (const QString& p : Parts(remote.path(), name)) {
                        const QByteArray kept = ReadFile(remote.filePath(p));
                        if (deletes) { EXPECT_FALSE(ok) << p.toStdString(); }
                        if (deletes) { EXPECT_EQ(kept, fresh) << p.toStdString(); }
                        if (!ok && kept == fresh) {
                            EXPECT_TRUE(message.contains("/" + p)) << message.toStdString();
                            EXPECT_TRUE(message.contains("/" + name + " ")) << message.toStdString();
                        }
                    }

                    // The next upload on the same connection.
                    const bool lockedNow = s.dele == Dele::Locked && QFile::exists(target);
                    const QByteArray before = ReadFile(target);
                    const QStringList partsBefore = Parts(remote.path(), name);
                    const bool ok2 = c->Upload(local.filePath("otro.bin"), "/" + name, chunked);
                    EXPECT_EQ(ok2, !lockedNow) << c->Message().toStdString();
                    EXPECT_TRUE(ReadFile(target) == (ok2 ? next : before));
                    if (deletes) { EXPECT_EQ(Parts(remote.path(), name), partsBefore); }
                }
            }
        }
    }
}

std::vector<Server> Servers() {
    std::vector<Server> all;
    for (Rename r : {Rename::No, Rename::Over, Rename::NotOver})
        for (Dele d : {Dele::Yes, Dele::No, Dele::Locked})
            for (Size z : {Size::Ok, Size::None, Size::Lie}) all.push_back({r, d, z});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Servers, UploadMatrix, ::testing::ValuesIn(Servers()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
