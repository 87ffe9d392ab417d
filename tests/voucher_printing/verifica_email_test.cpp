// Mailing a stored voucher: the template, the renderings and their files,
// the attachment format, the send form as it is filled and left, and the
// calls that end before any mail.
#include "fixture.h"
#include "voucher_printing/verifica_email.h"

#include "messaging/frm_enviar.h"
#include "platform/report/qt_report_engine.h"
#include "platform/report/rtf_writer.h"
#include "platform/report/saved_report.h"
#include "platform/report/xlsx_writer.h"
#include "data_access/db_dll.h"
#include "data_access/espera_cartel.h"
#include "platform/ado/error_map.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/operator.h"
#include "support/pdf_text.h"
#include "support/recording_report_engine.h"
#include "support/scripted_operator.h"
#include "support/smtp_sink.h"
#include "support/temp_program_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace voucher_printing_test {
namespace {

// A recording engine that also writes what a file destination asks for:
// a saved report (7) that the report runtime can export, a small page (22)
// or a PDF (31). Any other type is refused, as the real engine does.
class MotorQueEscribe : public testing_support::RecordingReportEngine {
public:
    QStringList tipos;  // "PrintFileType" of each print: its value and whether it came as text

    void Imprimir(const QString& archivo, const QStringList& orden, const QString& seleccion, const QString& odbc,
                  const std::optional<QString>& f1, const std::optional<QString>& f2,
                  const std::optional<QString>& f3, const std::optional<QString>& f4,
                  const std::optional<QString>& f5, const QString& s1, const QString& s2,
                  const QString& s3) override {
        RecordingReportEngine::Imprimir(archivo, orden, seleccion, odbc, f1, f2, f3, f4, f5, s1, s2, s3);
        if (DestinoReporte() != ConstanteArchivo()) return;
        const QVariant tipo = Opcion(QStringLiteral("PrintFileType"));
        tipos << tipo.toString() + (tipo.typeId() == QMetaType::QString ? QStringLiteral(" texto") : QString());
        const QString destino = Opcion(QStringLiteral("PrintFileName")).toString();
        switch (tipo.toInt()) {
        case 7: report::WriteSavedReport(Reporte(), destino); break;
        case 31: report::WritePdf(Reporte(), destino); break;
        case 15: report::WriteRtf(Reporte(), destino); break;
        case 25: report::WriteXlsx(Reporte(), destino); break;
        case 22: {
            QFile f(destino);
            if (!f.open(QIODevice::WriteOnly)) throw runtime::Error(75, QStringLiteral("no se pudo escribir"));
            f.write("<html><body>ORIGINAL</body></html>");
            break;
        }
        default: throw runtime::Error(5, QStringLiteral("Formato de archivo no disponible"));
        }
    }

    static report::PreparedReport Reporte() {
        report::PreparedReport r;
        r.name = QStringLiteral("FC-A.rpt");
        r.definition.title = QStringLiteral("Factura");
        r.definition.query = QStringLiteral("SELECT Encabezado AS [AUX_MV_CPTE.Encabezado] FROM AUX_MV_CPTE");
        report::ColumnDef c;
        c.field = QStringLiteral("AUX_MV_CPTE.Encabezado");
        c.caption = QStringLiteral("Copia");
        r.definition.columns << c;
        r.rows << QVector<QVariant>{QStringLiteral("ORIGINAL")};
        r.printDate = QDateTime(QDate(2026, 12, 9), QTime(10, 15, 30));
        return r;
    }
};

// Ends the process when a test hangs (a wait that nothing ends).
class Vigia {
public:
    explicit Vigia(int segundos) : hilo_([this, segundos] {
        std::unique_lock<std::mutex> l(m_);
        if (!cv_.wait_for(l, std::chrono::seconds(segundos), [this] { return fin_; })) {
            std::fprintf(stderr, "the test did not end within %d s\n", segundos);
            std::abort();
        }
    }) {}
    ~Vigia() {
        {
            std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        cv_.notify_one();
        hilo_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

class VerificaEmailTest : public VoucherPrintingTest {
protected:
    void SetUp() override {
        VoucherPrintingTest::SetUp();
        ClavePuesto = QStringLiteral("PC1|JUAN");
        Hora(30);
        folder.write(QStringLiteral("FC-A.rpt"), "{}");
        folder.write(QStringLiteral("FCC-A.rpt"), "{}");
        folder.write(QStringLiteral("CB-X.rpt"), "{}");
        Config(QStringLiteral("NOMBRE"), QStringLiteral("Comercial Sur SA"));
    }
    void TearDown() override {
        FrmEnviarForm().Descargar();
        FrmEnviarForm().archAdjunto.clear();
        FrmEnviarForm().ArchivoWeb.clear();  // the footer of this test's folder, gone next test
        runtime::SetClock(nullptr);
        ClavePuesto.clear();
        VoucherPrintingTest::TearDown();
    }

    // The clock at 09/12/2026 10:15:<segundo>.
    static void Hora(int segundo) {
        runtime::SetClock([segundo] { return QDateTime(QDate(2026, 12, 9), QTime(10, 15, segundo)); });
    }
    QString Carpeta(int segundo = 30) const {
        return folder.userTempPath() + QStringLiteral("/E-MAILS/ENVIOS/09-12-2026/10.15.%1/").arg(segundo, 2, 10, QChar(u'0'));
    }
    void Plantilla(const QString& activador, const QVariant& sinConfirmacion, const QVariant& de = QStringLiteral("ventas@sur.com"),
                   const QVariant& asunto = QStringLiteral("Factura")) {
        Fila(QStringLiteral("V_MA_EMAIL"),
             {QStringLiteral("Evento"), QStringLiteral("codigoactivador"), QStringLiteral("baja"), QStringLiteral("De"),
              QStringLiteral("Para"), QStringLiteral("Asunto"), QStringLiteral("mensaje"),
              QStringLiteral("SinConfirmacion")},
             {activador, activador, 0, de, QStringLiteral("plantilla@x.com"), asunto, QVariant(), sinConfirmacion});
    }

    // What the shown form held when the script pressed its exit button.
    struct Formulario {
        QString de, para, asunto, adjunto, archAdjunto;
        bool navegadorVisible = true;
        QStringList archivos;  // the call's folder, its rendering left out
    };
    void SaleDelFormulario(Formulario* visto) {
        operador.NoModal([visto](QDialog& d) {
            auto& f = dynamic_cast<FrmEnviar&>(d);
            if (visto) {
                *visto = {f.Texto(QStringLiteral("De")), f.Texto(QStringLiteral("Para")),
                          f.Texto(QStringLiteral("Asunto")), f.txtAttach->text(), f.archAdjunto,
                          f.WebBrowser1->isVisibleTo(&f),
                          f.txtAttach->text().isEmpty() ? QStringList() : Guardados(QFileInfo(f.txtAttach->text()).path())};
            }
            f.cmdExit->click();
        });
    }
    // What the call answered: sent (or, as a preview, shown).
    bool Llama(QString cuenta, const QString& tc, const QVariant& id, bool pantalla = false, bool forzar = false) {
        cuenta_ = cuenta;
        pantalla_ = pantalla;
        return VerificaeMail(cuenta_, tc, id, pantalla_, forzar);
    }
    static QStringList Archivos(const QString& carpeta) {
        return QDir(carpeta).entryList(QDir::Files, QDir::Name);
    }
    // The files of a call's folder but its rendering (the ".htm").
    static QStringList Guardados(const QString& carpeta) {
        QStringList archivos = Archivos(carpeta);
        archivos.removeIf([](const QString& a) { return a.endsWith(QLatin1String(".htm")); });
        return archivos;
    }
    // Nothing of any call is left: the files go and the folders with them.
    bool NadaQueda() const { return !QFileInfo::exists(folder.userTempPath() + QStringLiteral("/E-MAILS")); }
    QString Aviso(const QString& tc, const QString& id) const {
        return QStringLiteral("No se generó el archivo adjunto del comprobante ") + tc + QLatin1Char(' ') + id +
               QStringLiteral(": el correo no se envió.");
    }

    // A hang ends the process; the bound leaves room for a loaded machine.
    std::optional<Vigia> vigia{std::in_place, 60};
    MotorQueEscribe reportes;
    testing_support::ScriptedOperator operador;
    QString cuenta_;
    bool pantalla_ = false;
    const QString id = QStringLiteral("000100000045A");
};

TEST_F(VerificaEmailTest, FormatoDelAdjunto) {
    Plantilla(QStringLiteral("FC"), QVariant());
    struct Caso {
        const char* formato;
        const char* tipos;      // PrintFileType of each file print
        const char* adjunto;    // "" : not written, the operator told
        const char* archivos;   // the call's folder afterwards
    } const casos[] = {
        {"", "22 texto|7", "C0011.PDF", "C0011.PDF|C0011.RPT"},
        {"pdf", "22 texto|7", "C0011.pdf", "C0011.RPT|C0011.pdf"},
        {" HTML ", "22 texto|22", "C0011.HTML", "C0011.HTML"},
        {"RTF", "22 texto|15", "C0011.RTF", "C0011.RTF"},
        {"xls", "22 texto|25", "C0011.xls", "C0011.xls"},
        {"DOC", "22 texto", "", ""},
    };
    int segundo = 0;
    QStringList alAviso;  // the call's files when the operator is told
    operador.onBox = [&](const auto&) { alAviso = Guardados(Carpeta(segundo)); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formato);
        Hora(++segundo);
        base.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'eMail_formatoadjunto'"));
        Config(QStringLiteral("eMail_formatoadjunto"), QString::fromLatin1(c.formato));
        ReiniciaSesionYConfiguracion();
        reportes.tipos.clear();
        reportes.llamadas.clear();
        Formulario visto;
        const bool hay = *c.adjunto;
        if (hay) SaleDelFormulario(&visto);
        else operador.Answer(runtime::vbOK, Aviso(QStringLiteral("FC"), id), QStringLiteral("Aviso al operador"));
        Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
        EXPECT_EQ(reportes.tipos.join(u'|'), QString::fromLatin1(c.tipos));
        EXPECT_TRUE(reportes.llamadas.contains(QStringLiteral("Opcion(PrintFileName, %1C001.htm)").arg(Carpeta(segundo))));
        EXPECT_EQ((hay ? visto.archivos : alAviso).join(u'|'), QString::fromLatin1(c.archivos));
        EXPECT_TRUE(NadaQueda());
        if (hay) {
            EXPECT_EQ(visto.adjunto, Carpeta(segundo) + QString::fromLatin1(c.adjunto));
            EXPECT_EQ(visto.archAdjunto, visto.adjunto);
            EXPECT_EQ(visto.asunto, QStringLiteral("Factura(FC 000100000045A)"));
            EXPECT_EQ(visto.de, QStringLiteral("ventas@sur.com"));
            EXPECT_EQ(visto.para, QStringLiteral("plantilla@x.com"));
            EXPECT_FALSE(visto.navegadorVisible);
        } else {
            EXPECT_EQ(operador.boxes.last().style, runtime::vbCritical);
        }
        EXPECT_FALSE(FrmEnviarForm().Cargado());
    }
    EXPECT_EQ(operador.noModales, 5);
}

TEST_F(VerificaEmailTest, GruposDeTipos) {
    struct Caso {
        const char* tc;
        const char* id;
        int impresiones;       // to the file: the page and the attachment
        const char* seleccion;  // part of the first print's selection
    } const casos[] = {
        {"FC", "000100000045A", 2, "{V_MV_CPTE.IDCOMPROBANTE} = '000100000045A'"},
        {"FCC", "000100000045A", 2, "{C_MV_CPTE.CUENTA}= 'O''Neil'"},
        {"CB", "000100000046X", 2, "{AUX_MV_CPTE.IDCOMPROBANTE} = '000100000046X'"},
        {"@CJA", "000000000012X", 0, ""},
    };
    int segundo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        Hora(++segundo);
        Plantilla(QString::fromLatin1(c.tc), 0);
        reportes.impresiones.clear();
        Formulario visto;
        SaleDelFormulario(&visto);
        Llama(QStringLiteral("O'Neil"), QString::fromLatin1(c.tc), QString::fromLatin1(c.id));
        ASSERT_EQ(reportes.impresiones.size(), c.impresiones);
        if (c.impresiones) {
            EXPECT_TRUE(reportes.impresiones[0].seleccion.contains(QString::fromLatin1(c.seleccion)))
                << reportes.impresiones[0].seleccion.toStdString();
            // Both renderings print the same selection.
            EXPECT_EQ(reportes.impresiones[1].seleccion, reportes.impresiones[0].seleccion);
        } else {
            EXPECT_EQ(visto.adjunto, QString());  // a cash closing goes without one
        }
        EXPECT_EQ(visto.asunto, QStringLiteral("Factura(%1 %2)").arg(QString::fromLatin1(c.tc), QString::fromLatin1(c.id)));
        EXPECT_FALSE(QFileInfo::exists(Carpeta(segundo) + QStringLiteral("O'Neil.htm")));
        base.exec(QStringLiteral("DELETE FROM V_MA_EMAIL"));
    }
    EXPECT_TRUE(operador.boxes.isEmpty());
}

TEST_F(VerificaEmailTest, LlamadasQueTerminanAntesDelCorreo) {
    // No template: nothing rendered, nothing said, the form never loaded.
    EXPECT_FALSE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id));
    EXPECT_TRUE(reportes.llamadas.isEmpty());
    EXPECT_FALSE(FrmEnviarForm().Cargado());

    // Preview: once on the screen, no file, the form untouched.
    Plantilla(QStringLiteral("FC"), 1);
    EXPECT_TRUE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id, true));
    EXPECT_EQ(reportes.impresiones.size(), 1);
    EXPECT_TRUE(reportes.llamadas.contains(QStringLiteral("SetDestinoReporte(0)")));
    EXPECT_TRUE(Archivos(Carpeta()).isEmpty());
    EXPECT_FALSE(FrmEnviarForm().Cargado());
    EXPECT_TRUE(pantalla_);

    // Forced: the preview flag is cleared, no template read, the form shown.
    base.exec(QStringLiteral("DELETE FROM V_MA_EMAIL"));
    Config(QStringLiteral("email_de"), QStringLiteral("caja@sur.com"));
    ReiniciaSesionYConfiguracion();
    Hora(31);
    Formulario visto;
    SaleDelFormulario(&visto);
    EXPECT_FALSE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id, true, true));  // left without sending
    EXPECT_FALSE(pantalla_);
    EXPECT_EQ(visto.asunto, QStringLiteral("FC 000100000045A"));
    EXPECT_EQ(visto.adjunto, Carpeta(31) + QStringLiteral("C0011.PDF"));
    EXPECT_TRUE(operador.boxes.isEmpty());
}

TEST_F(VerificaEmailTest, CuentaEnLosNombresDeArchivo) {
    Plantilla(QStringLiteral("FC"), QVariant());
    struct Caso {
        const char* cuenta;
        const char* devuelta;
        const char* adjunto;
    } const casos[] = {
        {"  ", "000100000045A", "000100000045A1.PDF"},
        {"A/B", "A/B", "A_B1.PDF"},
        {"..\\x:y", "..\\x:y", ".._x_y1.PDF"},
    };
    int segundo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        Hora(++segundo);
        Formulario visto;
        SaleDelFormulario(&visto);
        Llama(QString::fromLatin1(c.cuenta), QStringLiteral("FC"), id);
        EXPECT_EQ(cuenta_, QString::fromLatin1(c.devuelta));
        EXPECT_EQ(visto.adjunto, Carpeta(segundo) + QString::fromLatin1(c.adjunto));
        EXPECT_EQ(FrmEnviarForm().Cuenta, QString::fromLatin1(c.devuelta));
    }
    // Nothing outside the calls' folders.
    QStringList fuera;
    for (QDirIterator it(folder.tempPath(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        if (!f.startsWith(folder.userTempPath() + QStringLiteral("/E-MAILS/ENVIOS/09-12-2026/10.15.0")) &&
            !f.endsWith(QStringLiteral("PiePag.htm")))
            fuera << f;
    }
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join(u' ').toStdString();
}

TEST_F(VerificaEmailTest, AdjuntoViejoNoSeExportaYFormularioFaltanteNoEnvia) {
    Plantilla(QStringLiteral("FC"), QVariant());
    // The previous call's saved report is still named by the form.
    const QString viejo = folder.file(QStringLiteral("X.RPT"));
    report::WriteSavedReport(MotorQueEscribe::Reporte(), viejo);
    FrmEnviarForm().archAdjunto = viejo;
    Formulario visto;
    SaleDelFormulario(&visto);
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
    EXPECT_EQ(visto.adjunto, Carpeta() + QStringLiteral("C0011.PDF"));
    EXPECT_EQ(visto.archivos.join(u'|'), QStringLiteral("C0011.PDF|C0011.RPT"));
    QStringList pdfs;
    for (QDirIterator it(folder.path(), {QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        pdfs << QFileInfo(it.next()).fileName();
    EXPECT_EQ(pdfs, QStringList{});  // the call's own is gone, the old one never exported

    // A voucher whose form is missing: told twice, no form, no mail.
    Hora(40);
    QFile::remove(folder.file(QStringLiteral("FC-A.rpt")));
    operador.AnswerAllWith(runtime::vbOK);
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
    ASSERT_FALSE(operador.boxes.isEmpty());
    EXPECT_EQ(operador.boxes.last().prompt, Aviso(QStringLiteral("FC"), id));
    EXPECT_EQ(operador.boxes.last().title, QStringLiteral("Aviso al operador"));
    for (int i = 0; i + 1 < operador.boxes.size(); ++i)
        EXPECT_TRUE(operador.boxes[i].prompt.startsWith(QStringLiteral("No se encuentra el ")) ||
                    operador.boxes[i].prompt.startsWith(QStringLiteral("No se encontró el Reporte")))
            << operador.boxes[i].prompt.toStdString();
    EXPECT_EQ(operador.noModales, 1);
    EXPECT_FALSE(FrmEnviarForm().Cargado());
    EXPECT_FALSE(QFileInfo::exists(Carpeta(40) + QStringLiteral("C001.htm")));
}

// The voucher and its print are this user's only: every folder of the call
// owner-only, every file too, a link planted in the shared temporary folder
// never reached, one planted in the private folder refused; nothing is
// left once the form closes.
TEST_F(VerificaEmailTest, ArchivosPrivadosQueNoQuedan) {
    Plantilla(QStringLiteral("FC"), QVariant());
    const QString otra = folder.file(QStringLiteral("otra"));
    ASSERT_TRUE(QDir().mkpath(otra));
    ASSERT_TRUE(QFile::link(otra, folder.tempPath() + QStringLiteral("/E-MAILS")));
    auto modo = [](const QString& ruta) {
        struct stat st {};
        return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QStringList modos;
    operador.NoModal([&](QDialog& d) {
        auto& f = dynamic_cast<FrmEnviar&>(d);
        for (QString c = Carpeta().chopped(1); c != folder.userTempPath(); c = QFileInfo(c).path())
            modos << QStringLiteral("%1 %2").arg(QFileInfo(c).fileName()).arg(modo(c), 0, 8);
        for (const QString& a : Archivos(Carpeta())) modos << QStringLiteral("%1 %2").arg(a).arg(modo(Carpeta() + a), 0, 8);
        f.cmdExit->click();
    });
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
    EXPECT_EQ(modos.join(u'|'), QStringLiteral("10.15.30 700|09-12-2026 700|ENVIOS 700|E-MAILS 700|"
                                               "C001.htm 600|C0011.PDF 600|C0011.RPT 600"));
    EXPECT_TRUE(NadaQueda());
    EXPECT_TRUE(QDir(otra).isEmpty());

    // A link where the call's folders go: refused, nothing rendered.
    ASSERT_TRUE(QFile::link(otra, folder.userTempPath() + QStringLiteral("/E-MAILS")));
    operador.Answer(runtime::vbAbort, QStringLiteral("No se pudo crear la carpeta ") + folder.userTempPath() +
                                          QStringLiteral("/E-MAILS: es un enlace, no una carpeta"));
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
    EXPECT_EQ(operador.boxes.size(), 1);
    EXPECT_EQ(reportes.impresiones.size(), 2);  // the first call's two, none more
    EXPECT_TRUE(QDir(otra).isEmpty());
}

TEST_F(VerificaEmailTest, CarpetaTemporalImposibleEsElAvisoDeLaRutina) {
    Plantilla(QStringLiteral("FC"), QVariant());
    // A temporary folder under a plain file cannot be made, whoever runs the test.
    qputenv("TEMP", folder.write(QStringLiteral("archivo"), "x").toLocal8Bit() + "/tmp");
    operador.Answer(runtime::vbAbort, QStringLiteral("No se pudo preparar la carpeta temporal"));
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
    ASSERT_EQ(operador.boxes.size(), 1);
    EXPECT_TRUE(operador.boxes[0].title.contains(QStringLiteral("VerificaeMail")));
    EXPECT_TRUE(reportes.impresiones.isEmpty());
    EXPECT_EQ(operador.noModales, 0);
}

// A real SMTP server that asks for STARTTLS and a login, and the settings
// of the account that sends through it.
class VerificaEmailServidorTest : public VerificaEmailTest {
protected:
    void SetUp() override {
        VerificaEmailTest::SetUp();
        testing_support::SmtpSink::Options o;
        o.user = QStringLiteral("demo@example.com");
        o.password = QStringLiteral("demo");
        o.tls = true;
        sink.emplace(o);
        ASSERT_TRUE(sink->Started());
        vigia.reset();  // the peer's start has its own bound
        vigia.emplace(60);
        Config(QStringLiteral("email_server"), QStringLiteral("Gmail"));
        Config(QStringLiteral("email_usuario"), QStringLiteral("demo@example.com"));
        Config(QStringLiteral("email_password"), QStringLiteral("demo"));
        Config(QStringLiteral("email_puerto"), QString::number(sink->Port()));
        Config(QStringLiteral("EMAIL_HOST_GMAIL"), QStringLiteral("127.0.0.1"));
        ReiniciaSesionYConfiguracion();
    }
    void TearDown() override {
        VerificaEmailTest::TearDown();
        sink.reset();
    }
    void Contactos(std::initializer_list<const char*> mails) {
        for (const char* mail : mails)
            Fila(QStringLiteral("MA_CONTACTOS"),
                 {QStringLiteral("cuentarel"), QStringLiteral("email"), QStringLiteral("mailPGCB")},
                 {QStringLiteral("C001"), QString::fromLatin1(mail), 1});
    }
    // The file names attached to message n.
    QStringList Adjuntos(int n) {
        QStringList adjuntos;
        for (const QJsonValue& p : sink->Summary(n).value(QStringLiteral("parts")).toArray())
            if (!p.toObject().value(QStringLiteral("filename")).toString().isEmpty())
                adjuntos << p.toObject().value(QStringLiteral("filename")).toString();
        return adjuntos;
    }

    // The success notice of each of n messages is a timed box of the form,
    // accepted; at the first, the call's files and its PDF as they are then
    // (they are gone once the call ends).
    void AvisosDeEnvio(int n, QStringList& archivos, QByteArray& pdf) {
        for (int i = 0; i < n; ++i)
            operador.Modal([&, i](QDialog&) {
                if (i == 0) {
                    archivos = Guardados(Carpeta());
                    QFile archivo(Carpeta() + QStringLiteral("C0011.PDF"));
                    if (archivo.open(QIODevice::ReadOnly)) pdf = archivo.readAll();
                }
                return int(QDialog::Accepted);
            });
    }

    std::optional<testing_support::SmtpSink> sink;
};

TEST_F(VerificaEmailServidorTest, SinConfirmacionEnviaACadaContactoEnUnServidorReal) {
    Plantilla(QStringLiteral("FC"), 1);
    Contactos({"a@x.com", "b@y.com"});
    QStringList durante;
    QByteArray bytes;
    AvisosDeEnvio(2, durante, bytes);
    EXPECT_TRUE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id));

    ASSERT_EQ(sink->Messages(), 2);
    const char* para[] = {"a@x.com", "b@y.com"};
    for (int n = 1; n <= 2; ++n) {
        const QJsonObject m = sink->Summary(n);
        EXPECT_EQ(m.value(QStringLiteral("rcpt_tos")).toArray().at(0).toString(), QString::fromLatin1(para[n - 1]));
        EXPECT_EQ(testing_support::SmtpSink::Header(m, QStringLiteral("Subject")), QStringLiteral("Factura(FC 000100000045A)"));
        EXPECT_EQ(Adjuntos(n), QStringList{QStringLiteral("C0011.PDF")});
    }
    EXPECT_EQ(base.value(QStringLiteral("SELECT group_concat(Para, '|') FROM V_MA_EMAILMOV WHERE Status = 'OK' AND TC = 'FC'"))
                  .toString(),
              QStringLiteral("a@x.com|b@y.com"));
    // The voucher's file was the program's and is gone: the log names it
    // as the message did.
    EXPECT_EQ(base.value(QStringLiteral("SELECT group_concat(adjunto, '|') FROM V_MA_EMAILMOV WHERE TC = 'FC'")).toString(),
              QStringLiteral("C0011.PDF|C0011.PDF"));
    EXPECT_EQ(durante.join(u'|'), QStringLiteral("C0011.PDF|C0011.RPT"));
    EXPECT_TRUE(testing_support::PdfText(folder.write(QStringLiteral("copia.pdf"), bytes)).contains(QStringLiteral("ORIGINAL")));
    EXPECT_TRUE(NadaQueda());
    EXPECT_FALSE(FrmEnviarForm().Cargado());
    EXPECT_EQ(operador.noModales, 0);
    EXPECT_TRUE(operador.boxes.isEmpty());
}

// The form shown and waited for; the operator presses F2 in the recipient
// field, as at the keyboard: the message goes with its PDF, the wait ends
// and the call cleans up after itself.
TEST_F(VerificaEmailServidorTest, F2EnElFormularioMostradoEnviaYTerminaLaEspera) {
    Plantilla(QStringLiteral("FC"), QVariant());
    Contactos({"a@x.com"});
    int salidas = 0;
    // The form outlives the test: the count's connection goes with this
    // object, before the count itself, so no later send reaches the count.
    QObject oyente;
    bool htmMientras = false, salirAntes = true;
    int mensajesAntes = -1;
    QStringList durante;
    operador.NoModal([&](QDialog& d) {
        auto& f = dynamic_cast<FrmEnviar&>(d);
        QObject::connect(&f, &FrmEnviar::salirPedido, &oyente, [&salidas] { ++salidas; });
        htmMientras = QFileInfo::exists(Carpeta() + QStringLiteral("C001.htm"));
        durante = Guardados(Carpeta());
        salirAntes = f.pSalir;
        mensajesAntes = sink->Messages();
        EXPECT_EQ(f.cmdSend->text(), QStringLiteral("[F2] Enviar Email"));
        QTest::keyClick(f.txtfields(1), Qt::Key_F2);
    });
    // The success notice is a timed box of the form.
    operador.Modal([](QDialog&) { return int(QDialog::Accepted); });
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);

    EXPECT_TRUE(htmMientras);
    EXPECT_FALSE(salirAntes);
    EXPECT_EQ(mensajesAntes, 0);  // nothing went before the key
    EXPECT_GE(salidas, 1);
    ASSERT_EQ(sink->Messages(), 1);
    const QJsonObject m = sink->Summary(1);
    EXPECT_EQ(m.value(QStringLiteral("rcpt_tos")).toArray().at(0).toString(), QStringLiteral("a@x.com"));
    EXPECT_EQ(testing_support::SmtpSink::Header(m, QStringLiteral("Subject")), QStringLiteral("Factura(FC 000100000045A)"));
    EXPECT_EQ(Adjuntos(1), QStringList{QStringLiteral("C0011.PDF")});
    EXPECT_TRUE(sink->Log().contains(QStringLiteral("CMD STARTTLS")));
    EXPECT_TRUE(sink->Log().contains(QStringLiteral("AUTH OK demo@example.com")));
    EXPECT_EQ(durante.join(u'|'), QStringLiteral("C0011.PDF|C0011.RPT"));
    EXPECT_TRUE(NadaQueda());
    EXPECT_FALSE(FrmEnviarForm().Cargado());
    EXPECT_TRUE(FrmEnviarForm().pSalir);
    EXPECT_EQ(operador.noModales, 1);
    EXPECT_TRUE(operador.boxes.isEmpty());
}

// The demo invoice through the program's own report engine and the
// invoice form of the program folder: the print table built from the demo
// rows, the form exported to PDF, the PDF mailed to each contact.
class VerificaEmailDemoTest : public VerificaEmailServidorTest {
protected:
    void SetUp() override {
        VerificaEmailServidorTest::SetUp();
        if (HasFatalFailure()) return;
        // The demo's rows and the real engine take longer on a loaded machine.
        vigia.reset();
        vigia.emplace(60);
        // The program's engine over the test's database, not the recording one.
        report::SetEngine(&motor_);
        motor_.SetCarpetaAplicacion(folder.path());
        motor_.SetQueryRunner([](const QString& sql) { return DBPrincipal().AbrirRecordset(sql); });
        QFile::remove(folder.file(QStringLiteral("FC-A.rpt")));
        ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + QStringLiteral("/reports/FC.rpt"),
                                folder.file(QStringLiteral("FC.rpt"))));
        // The demo's own settings, with its account on this test's server.
        base.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        base.loadDemo();
        base.exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'email_puerto'").arg(sink->Port()));
        ReiniciaSesionYConfiguracion();
    }
    void TearDown() override {
        report::SetEngine(nullptr);
        VerificaEmailServidorTest::TearDown();
    }

    report::QtReportEngine motor_;
};

TEST_F(VerificaEmailDemoTest, FacturaDeLaDemoConElMotorReal) {
    base.exec(QStringLiteral("UPDATE V_MA_EMAIL SET SinConfirmacion = 1 WHERE codigoactivador = 'FC'"));
    QStringList durante;
    QByteArray bytes;
    AvisosDeEnvio(2, durante, bytes);
    Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);

    EXPECT_EQ(durante.join(u'|'), QStringLiteral("C0011.PDF|C0011.RPT"));
    EXPECT_TRUE(NadaQueda());
    const QString pdf = folder.write(QStringLiteral("copia.pdf"), bytes);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    const QString huella = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    ASSERT_EQ(sink->Messages(), 2);
    const char* para[] = {"compras@cliente-uno.example", "pagos@cliente-uno.example"};
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const QJsonObject m = sink->Summary(n);
        EXPECT_EQ(m.value(QStringLiteral("rcpt_tos")).toArray().at(0).toString(), QString::fromLatin1(para[n - 1]));
        EXPECT_EQ(testing_support::SmtpSink::Header(m, QStringLiteral("Subject")), QStringLiteral("Factura(FC 000100000045A)"));
        // The attachment received is the PDF the engine wrote, byte for byte.
        QStringList huellas;
        for (const QJsonValue& p : m.value(QStringLiteral("parts")).toArray())
            if (p.toObject().value(QStringLiteral("filename")).toString() == QLatin1String("C0011.PDF"))
                huellas << p.toObject().value(QStringLiteral("sha256")).toString();
        EXPECT_EQ(huellas, QStringList{huella});
    }
    // "Destornillador Phillips" wraps in its column: each word on its line.
    const QString leido = testing_support::PdfText(pdf);
    for (const char* esperado : {"Distribuidora del Plata S.A.", "ORIGINAL", "Llave francesa 10\"",
                                 "Destornillador", "Phillips", "Cinta métrica 5 m"})
        EXPECT_TRUE(leido.contains(QString::fromUtf8(esperado))) << esperado << "\n" << leido.toStdString();
    EXPECT_FALSE(leido.contains(QStringLiteral("DUPLICADO")));  // one copy goes by mail
    EXPECT_FALSE(FrmEnviarForm().Cargado());
    EXPECT_TRUE(operador.boxes.isEmpty());
}

}  // namespace
}  // namespace voucher_printing_test

namespace voucher_printing_test {
namespace {

// Another program that holds the write lock of a database file (a second
// SQLite writer in its own process) until Suelta().
class Bloqueo {
public:
    explicit Bloqueo(const QString& base) {
        proceso_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sqlite3, sys\n"
                                       "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                       "c.execute('BEGIN IMMEDIATE')\n"
                                       "print('ok', flush=True)\n"
                                       "sys.stdin.read()\n"),
                        base});
        tomado_ = proceso_.waitForReadyRead(30000) && proceso_.readAll().startsWith("ok");
    }
    ~Bloqueo() { Suelta(); }
    bool Tomado() const { return tomado_; }
    void Suelta() {
        if (proceso_.state() == QProcess::NotRunning) return;
        proceso_.closeWriteChannel();
        if (!proceso_.waitForFinished(30000)) proceso_.kill();
        proceso_.waitForFinished(30000);
    }

private:
    QProcess proceso_;
    bool tomado_ = false;
};

// The demo invoice mailed at once while another program holds the
// database's write lock: its print table cannot be rebuilt, so nothing
// reaches the server and no PDF is written; the operator reads it once.
class VerificaEmailBloqueoTest : public VerificaEmailDemoTest {
protected:
    void SetUp() override {
        VerificaEmailDemoTest::SetUp();
        if (HasFatalFailure()) return;
        vigia.reset();
        vigia.emplace(240);  // every refused statement waits out the time-out
        base.exec(QStringLiteral("UPDATE V_MA_EMAIL SET SinConfirmacion = 1 WHERE codigoactivador = 'FC'"));
        // Mailed once unlocked: the print table holds the old lines.
        for (int i = 0; i < 2; ++i) operador.Modal([](QDialog&) { return int(QDialog::Accepted); });
        Llama(QStringLiteral("C001"), QStringLiteral("FC"), id);
        ASSERT_EQ(sink->Messages(), 2);
        base.exec(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Descripcion = 'CAMBIADO ' || Descripcion "
                                 "WHERE IDCOMPROBANTE = '000100000045A'"));
        DBPrincipal().gCnn->CommandTimeout = 1;
        Hora(31);
    }
    int Enviados(const char* estado) {
        return base.value(QStringLiteral("SELECT COUNT(*) FROM V_MA_EMAILMOV WHERE Status LIKE '%1%'")
                              .arg(QString::fromLatin1(estado)))
            .toInt();
    }
    static QString Aviso() {
        return QStringLiteral("No se pudo armar la tabla de impresión del comprobante FC 000100000045A");
    }
};

TEST_F(VerificaEmailBloqueoTest, NadaSaleMientrasOtroTieneLaBaseYReintentarEnviaLasLineasNuevas) {
    Bloqueo bloqueo(base.path());
    ASSERT_TRUE(bloqueo.Tomado());
    int mensajesDurante = -1;
    bool pdfDurante = true;
    operador.onBox = [&](const testing_support::ScriptedOperator::Box& b) {
        if (!b.prompt.contains(Aviso())) return;
        mensajesDurante = sink->Messages();
        pdfDurante = QFileInfo::exists(Carpeta(31) + QStringLiteral("C0011.PDF"));
        bloqueo.Suelta();
    };
    operador.Answer(runtime::vbRetry, Aviso());
    // The attachment is read at the first send notice: the call removes its
    // files when it ends.
    QByteArray enviado;
    for (int i = 0; i < 2; ++i)
        operador.Modal([&, i](QDialog&) {
            QFile archivo(Carpeta(31) + QStringLiteral("C0011.PDF"));
            if (i == 0 && archivo.open(QIODevice::ReadOnly)) enviado = archivo.readAll();
            return int(QDialog::Accepted);
        });
    EXPECT_TRUE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id));

    EXPECT_EQ(mensajesDurante, 2);  // nothing went while the lock was held
    EXPECT_FALSE(pdfDurante);
    ASSERT_EQ(operador.boxes.size(), 1);
    EXPECT_EQ(operador.boxes[0].style, runtime::vbCritical + runtime::vbAbortRetryIgnore);
    // Released and retried: the lines as they are now go out, to both contacts.
    ASSERT_EQ(sink->Messages(), 4);
    // In reading order, a description that wraps joined again.
    testing_support::TempProgramFolder copia;
    QFile pdf(copia.file("enviado.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly) && pdf.write(enviado) == enviado.size());
    pdf.close();
    const QString leido = testing_support::PdfText(pdf.fileName(), 0, 0, false).simplified();
    EXPECT_TRUE(leido.contains(QStringLiteral("CAMBIADO Destornillador Phillips"))) << leido.toStdString();
    EXPECT_EQ(Enviados("OK"), 4);
}

// Asked "Base de datos en uso", the operator answers Cancelar: the print
// table's build ends there (no further waits, no second box), and nothing
// is printed or sent.
TEST_F(VerificaEmailBloqueoTest, CancelarEnBaseEnUsoTerminaSinOtraPreguntaNiEnvio) {
    data_access::InstalaEsperaConCartel();
    struct Quita {
        ~Quita() {
            ado::SetPreguntaBaseEnUso({});
            ado::EsperasReanudadas();
        }
    } quita;
    Bloqueo bloqueo(base.path());
    ASSERT_TRUE(bloqueo.Tomado());
    operador.Answer(runtime::vbCancel, QStringLiteral("la base de datos está en uso por otro programa"),
                    QStringLiteral("Base de datos en uso"));
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id));
    EXPECT_LT(reloj.elapsed(), 10000) << "waited again after Cancelar";
    bloqueo.Suelta();
    EXPECT_EQ(operador.boxes.size(), 1);
    EXPECT_EQ(sink->Messages(), 2);  // only the two of the set-up
    EXPECT_FALSE(QFileInfo::exists(Carpeta(31) + QStringLiteral("C0011.PDF")));
    // The build stopped at the first refusal: no step went on ignored.
    QFile log(DBPrincipal().RutaLogErrores());
    const QByteArray lineas = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_FALSE(lineas.contains("Ignorar")) << lineas.toStdString();
}

TEST_F(VerificaEmailBloqueoTest, OmitirSaltaElComprobanteYElRegistroDiceQueNoSeEnvio) {
    Bloqueo bloqueo(base.path());
    ASSERT_TRUE(bloqueo.Tomado());
    // Released before the answer, so that the send log can be written.
    operador.onBox = [&](const testing_support::ScriptedOperator::Box&) { bloqueo.Suelta(); };
    operador.Answer(runtime::vbIgnore, Aviso());
    EXPECT_FALSE(Llama(QStringLiteral("C001"), QStringLiteral("FC"), id));

    ASSERT_EQ(operador.boxes.size(), 1);
    EXPECT_EQ(sink->Messages(), 2);
    EXPECT_FALSE(QFileInfo::exists(Carpeta(31) + QStringLiteral("C0011.PDF")));
    EXPECT_EQ(Enviados("OK"), 2);
    EXPECT_EQ(base.value(QStringLiteral("SELECT Para || ' | ' || Status FROM V_MA_EMAILMOV WHERE Status <> 'OK'"))
                  .toString(),
              QStringLiteral("compras@cliente-uno.example;pagos@cliente-uno.example | No enviado: la tabla de "
                             "impresión del comprobante no se pudo armar"));
    EXPECT_FALSE(FrmEnviarForm().Cargado());
}

}  // namespace
}  // namespace voucher_printing_test
