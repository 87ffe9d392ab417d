// A password typed with ";" and "=" reaches the SQL Server driver whole: a
// server on 127.0.0.1 that speaks just enough of the TDS protocol reads the
// login the FreeTDS ODBC driver sends and keeps the user and password.
#include "fixture.h"
#include "support/env_var.h"

#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace data_access_test;

using Entorno = testing_support::EnvVar;

namespace {

// Accepts one connection, reads the first TDS packet (a LOGIN7 when the
// client speaks TDS 7.0) and closes. The login's password is sent with each
// byte's halves swapped and XORed with 0xA5.
class ServidorTds {
public:
    ServidorTds() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        puerto_ = ntohs(a.sin_port);
        ::listen(fd_, 1);
        hilo_ = std::thread([this] { Atiende(); });
    }
    ~ServidorTds() {
        Espera();
        ::close(fd_);
    }
    int puerto() const { return puerto_; }
    void Espera() { if (hilo_.joinable()) hilo_.join(); }

    int tipoPaquete = 0;
    QString usuario, clave;

private:
    void Atiende() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0) return;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        QByteArray paquete;
        int largo = 8;
        while (paquete.size() < largo) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 20000) <= 0) break;
            char buf[4096];
            const ssize_t r = ::recv(c, buf, sizeof buf, 0);
            if (r <= 0) break;
            paquete.append(buf, int(r));
            if (paquete.size() >= 8)
                largo = (uchar(paquete[2]) << 8) | uchar(paquete[3]);
        }
        ::close(c);
        if (paquete.size() < largo || largo < 8 + 48) return;
        tipoPaquete = uchar(paquete[0]);
        const QByteArray cuerpo = paquete.mid(8);
        auto u16 = [&](int i) { return int(uchar(cuerpo[i]) | (uchar(cuerpo[i + 1]) << 8)); };
        auto texto = [&](int ib, int cch, bool oculto) {
            QByteArray b = cuerpo.mid(ib, cch * 2);
            if (oculto)
                for (char& x : b) {
                    const uchar y = uchar(x) ^ 0xA5;
                    x = char(uchar((y >> 4) | (y << 4)));
                }
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), cch);
        };
        usuario = texto(u16(40), u16(42), false);
        clave = texto(u16(44), u16(46), true);
    }

    int fd_ = -1;
    int puerto_ = 0;
    std::thread hilo_;
};

class LoginTest : public DataAccessTest {};

TEST_F(LoginTest, APasswordWithSemicolonAndEqualsReachesTheDriverWhole) {
    if (!QFile::exists(QStringLiteral("/etc/odbcinst.ini")) ||
        !QFile(QStringLiteral("/etc/odbcinst.ini")).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no ODBC driver registry";
    Entorno ini("ODBCINI", folder.file(QStringLiteral("ninguno.ini")).toUtf8());
    Entorno version("TDSVER", "7.0");
    Entorno driver("TRESQUEL_SQLSERVER_DRIVER", "FreeTDS");
    ServidorTds servidor;
    MotorPrueba& m = MotorPrincipal();
    m.gServidor = QStringLiteral("127.0.0.1:%1").arg(servidor.puerto());
    m.gDBName = QStringLiteral("Ventas");
    m.gUsuario = QStringLiteral("u;x");
    m.gUserPassWord = QStringLiteral("a;b=c");
    m.OpenServerADODB(false, 3, QString(), false, false);
    servidor.Espera();
    EXPECT_FALSE(m.gOpenFlag);  // the server closes after reading the login
    EXPECT_EQ(servidor.tipoPaquete, 0x10);  // LOGIN7
    EXPECT_EQ(servidor.usuario, QStringLiteral("u;x"));
    EXPECT_EQ(servidor.clave, QStringLiteral("a;b=c"));
    EXPECT_EQ(m.gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1:%1;Database =Ventas;UId={u;x};Pwd={a;b=c};")
                  .arg(servidor.puerto()));
}

}  // namespace
