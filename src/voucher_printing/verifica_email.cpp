#include "voucher_printing/verifica_email.h"

#include "data_access/db_dll.h"
#include "data_access/lookups.h"
#include "data_access/reporta_error.h"
#include "data_access/server_date.h"
#include "data_access/settings_store.h"
#include "data_access/sql_literals.h"
#include "messaging/frm_enviar.h"
#include "platform/quortex2/quortex2.h"
#include "platform/report/report_engine.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/operator.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/twips.h"
#include "platform/runtime/vb.h"
#include "program/exportar_reporte.h"
#include "voucher_printing/imprimir_comprobante.h"
#include "voucher_printing/medios_pago_cpte.h"
#include "voucher_printing/tabla_impresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <algorithm>
#include <QUrl>

namespace {

enum class Grupo { Ventas, Compras, CierreCaja, Cobranza, Pago };

// The voucher types that do not go through the sales-voucher builder alone.
struct TipoGrupo {
    const char* tc;
    Grupo grupo;
};
constexpr TipoGrupo kGrupos[] = {
    {"FCC", Grupo::Compras}, {"NCC", Grupo::Compras},  {"LNCC", Grupo::Compras}, {"NDC", Grupo::Compras},
    {"LNDC", Grupo::Compras}, {"RMC", Grupo::Compras}, {"FPC", Grupo::Compras},  {"NCCP", Grupo::Compras},
    {"@CJA", Grupo::CierreCaja},
    {"CB", Grupo::Cobranza}, {"CBCT", Grupo::Cobranza}, {"CBFP", Grupo::Cobranza},
    {"PG", Grupo::Pago},   {"PGFP", Grupo::Pago}, {"OPG", Grupo::Pago},
    {"IBR", Grupo::Pago},  {"IVA", Grupo::Pago},  {"GAN", Grupo::Pago},
};

Grupo GrupoDe(const QString& tc) {
    for (const TipoGrupo& t : kGrupos)
        if (tc.compare(QLatin1String(t.tc), Qt::CaseInsensitive) == 0) return t.grupo;
    return Grupo::Ventas;
}

// Attachment format text to the engine's file type.
struct Formato {
    const char* texto;
    int codigo;
};
constexpr Formato kFormatos[] = {
    {"HTML", 22}, {"HTM", 22}, {"RTF", 15}, {"XLS", 25}, {"PDF", 31}, {"RPT", 7},
};

// The code of a format text; any other text leaves the code it had.
int CodigoFormato(const QString& formato, int codigo) {
    for (const Formato& f : kFormatos)
        if (formato.compare(QLatin1String(f.texto), Qt::CaseInsensitive) == 0) return f.codigo;
    return codigo;
}

// The file types the engine writes: a saved report, RTF, HTML, a spreadsheet and PDF.
bool EscribeElMotor(int codigo) {
    return codigo == report::kTipoReporteGuardado || codigo == report::kTipoRtf || codigo == report::kTipoHtml ||
           codigo == report::kTipoHojaDeCalculo || codigo == report::kTipoPdf;
}

bool EsPdf(const QString& formato) { return formato.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0; }

// The setting's format text, empty meaning PDF.
QString FormatoAdjunto() {
    const QString f = runtime::Trim(Cfg(QStringLiteral("eMail_formatoadjunto")));
    return f.isEmpty() ? QStringLiteral("PDF") : f;
}

// The account as a piece of a file name: a path separator, a drive colon or
// a NUL would put the file elsewhere.
QString NombreDeArchivo(QString cuenta) {
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u':'), QChar(u'\0')}) cuenta.replace(c, QLatin1Char('_'));
    return cuenta;
}

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// One call: the caller's values, the files and the template row.
class EnvioComprobante {
public:
    EnvioComprobante(QString& cuenta, const QString& tc, const QVariant& id, bool& porPantalla, bool& forzar)
        : Cuenta(cuenta), TC(tc), Id(id.toString()), PorPantalla(porPantalla), ForzarEnvio(forzar),
          grupo_(GrupoDe(tc)),
          steps_([](const runtime::Error& e) { return ReportaError(e, QStringLiteral("VerificaeMail")); }) {}

    // The files of this call go when it ends, whatever way it ends: the
    // send form is done with them by then.
    ~EnvioComprobante() { BorraArchivos(); }
    EnvioComprobante(const EnvioComprobante&) = delete;
    EnvioComprobante& operator=(const EnvioComprobante&) = delete;

    // True when the mail went to every recipient (or, as a preview, the
    // voucher was shown).
    bool Ejecuta();

private:
    struct Plantilla {
        QVariant De, Para, Asunto, mensaje;
        bool SinConfirmacion = false;
    };

    bool LeePlantilla();
    bool Genera();  // false: the call ends here (preview, or left)
    void CreaCarpeta();
    void Imprime(const QString& formulario);
    void OpcionesAdjunto();
    void PasoPdf();
    void MuestraPie();
    bool AdjuntoFalta();
    void Compone();
    void CompletaCampos(FrmEnviar& f);
    void BorraHtm();
    void RegistraNoEnviado(const QString& motivo);
    void HazPrivados();
    void BorraArchivos() noexcept;
    // A file this call wrote, removed when it ends.
    void AnotaEscrito(const QString& archivo) {
        if (!archivo.isEmpty() && !escritos_.contains(archivo)) escritos_ << archivo;
    }

    QString& Cuenta;
    const QString TC;
    const QString Id;
    bool& PorPantalla;
    bool& ForzarEnvio;
    const Grupo grupo_;
    runtime::Steps steps_;
    Plantilla plantilla_;
    QString carpeta_, htm_, adjunto_, seleccion_;
    QStringList escritos_;  // every file this call writes (the engine's, the footer)
    QStringList formulas_{QString()};
    int codigo_ = 0;
    bool tablaEntera_ = true;  // the print table came out whole
    bool impreso_ = true;      // every rendering was whole
};

bool EnvioComprobante::Ejecuta() {
    if (ForzarEnvio) {
        plantilla_.SinConfirmacion = false;
        PorPantalla = false;
    } else if (!LeePlantilla()) {
        if (!steps_.left()) FrmEnviarForm().Descargar();
        return false;
    }
    if (!Genera()) return PorPantalla && tablaEntera_ && impreso_ && !steps_.incomplete();
    if (grupo_ != Grupo::CierreCaja && AdjuntoFalta()) return false;
    // A rendering that was not whole (its error already told) is not sent.
    if (!impreso_) {
        BorraHtm();
        RegistraNoEnviado(QStringLiteral("No enviado: el comprobante no se imprimió completo"));
        return false;
    }
    FrmEnviar& f = FrmEnviarForm();
    f.EnviosOK = f.EnviosFallidos = 0;
    Compone();
    const bool enviado = f.EnviosOK > 0 && f.EnviosFallidos == 0;
    if (steps_.left()) return false;
    FrmEnviarForm().Descargar();
    return enviado;
}

// The first active template whose activating types contain TC.
bool EnvioComprobante::LeePlantilla() {
    DB_Dll& db = DBPrincipal();
    bool hay = false;
    steps_([&] {
        QString sql = QStringLiteral("select * from v_ma_email where codigoactivador like ") +
                      db.LiteralTexto(QStringLiteral("%") + TC + QStringLiteral("%")) + QStringLiteral(" and baja = 0");
        std::shared_ptr<ado::Recordset> rs;
        if (!db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true) || !rs)
            return;
        if (!rs->Eof()) {
            hay = true;
            plantilla_.De = rs->Fields(QStringLiteral("De")).Value();
            plantilla_.Para = rs->Fields(QStringLiteral("Para")).Value();
            plantilla_.Asunto = rs->Fields(QStringLiteral("Asunto")).Value();
            plantilla_.mensaje = rs->Fields(QStringLiteral("mensaje")).Value();
            const QVariant sin = rs->Fields(QStringLiteral("SinConfirmacion")).Value();
            plantilla_.SinConfirmacion = !sin.isNull() && sin.toInt() != 0;
        }
        db.CierraRecordset(rs);
    });
    return hay && !steps_.left();
}

bool EnvioComprobante::Genera() {
    if (runtime::Trim(Cuenta).isEmpty()) Cuenta = Id;
    report::ReportEngine& motor = report::Engine();
    steps_([&] { CreaCarpeta(); });
    steps_([&] {
        htm_ = carpeta_ + NombreDeArchivo(Cuenta) + QStringLiteral(".htm");
        escritos_ << htm_;
        motor.Opcion(QStringLiteral("PrintFileName"), htm_);
        motor.Opcion(QStringLiteral("PrintFileType"), QStringLiteral("22"));
    });
    steps_([&] { motor.SetDestinoReporte(PorPantalla ? motor.ConstantePantalla() : motor.ConstanteArchivo()); });
    steps_([&] {
        seleccion_.clear();
        if (grupo_ == Grupo::Compras)
            seleccion_ = QStringLiteral("{C_MV_CPTE.CUENTA}= ") + data_access::LiteralTexto(runtime::Trim(Cuenta));
    });
    if (steps_.left()) return false;
    const QString formulario =
        grupo_ == Grupo::Ventas || grupo_ == Grupo::Compras ? QStringLiteral("Todos") : QString();
    // A voucher whose print table is not whole is skipped, never sent partial;
    // the send log keeps that it was not sent.
    bool tabla = false;
    steps_([&] { tabla = ArmaTablaImpresion(TC, Id, Cuenta, formulas_, QStringLiteral("VerificaeMail")); });
    if (steps_.left()) return false;
    tablaEntera_ = tabla;
    if (!tabla) {
        RegistraNoEnviado(QStringLiteral("No enviado: la tabla de impresión del comprobante no se pudo armar"));
        return false;
    }
    if (grupo_ != Grupo::CierreCaja) {
        steps_([&] { Imprime(formulario); });
        // Preview: the voucher once on the screen and nothing more.
        if (PorPantalla || steps_.left()) return false;
        steps_([&] { OpcionesAdjunto(); });
        if (EscribeElMotor(codigo_)) steps_([&] { Imprime(formulario); });
        steps_([&] { PasoPdf(); });
        HazPrivados();
    } else if (PorPantalla) {
        return false;
    }
    MuestraPie();
    return !steps_.left();
}

// E-MAILS/ENVIOS/<date>/<time>/ in this user's private temporary folder
// (the voucher and its print are nobody else's), made when missing.
void EnvioComprobante::CreaCarpeta() {
    const QDateTime ahora = runtime::Now();
    carpeta_ = runtime::MakePrivateTempSubfolder(QStringLiteral("E-MAILS/ENVIOS/") +
                                                 ahora.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char('/') +
                                                 ahora.toString(QStringLiteral("HH.mm.ss")));
}

// One rendering of the voucher to the destination set. The selection and
// sort fields go as built here each time: the print routine adds its own
// conditions to them.
void EnvioComprobante::Imprime(const QString& formulario) {
    QStringList orden{QString()};
    QString seleccion = seleccion_;
    int destino = report::Engine().DestinoReporte();
    bool contable = false;
    if (!ImprimirComprobante(TC, Id, QStringLiteral("0"), TC, orden, seleccion, formulas_, destino, false,
                             QString(), formulario, contable, true))
        impreso_ = false;
}

void EnvioComprobante::OpcionesAdjunto() {
    QString formato = FormatoAdjunto();
    if (EsPdf(formato)) formato = QStringLiteral("RPT");
    codigo_ = CodigoFormato(formato, codigo_);
    adjunto_ = carpeta_ + NombreDeArchivo(Cuenta) + QStringLiteral("1.") + formato;
    escritos_ << adjunto_;
    report::ReportEngine& motor = report::Engine();
    motor.Opcion(QStringLiteral("PrintFileName"), adjunto_);
    motor.Opcion(QStringLiteral("PrintFileType"), codigo_);
}

// For PDF the saved report just written is exported beside it and the PDF
// becomes the attachment.
void EnvioComprobante::PasoPdf() {
    const QString formato = FormatoAdjunto();
    if (!EsPdf(formato)) return;
    const QString pdf = carpeta_ + NombreDeArchivo(Cuenta) + QStringLiteral("1.") + formato;
    escritos_ << pdf;
    ExportarArchivo(adjunto_, pdf, report::kTipoPdf);
    adjunto_ = pdf;
}

// The mail footer in the form's browser; the form loads here, after the
// attachment of an earlier call was forgotten (its load would export it).
void EnvioComprobante::MuestraPie() {
    FrmEnviar& f = FrmEnviarForm();
    f.archAdjunto.clear();
    steps_([&] {
        f.Asegura();
        f.WebBrowser1->setVisible(true);
        f.WebBrowser1->move(runtime::TwipsToPixels(10), f.WebBrowser1->y());
        f.WebBrowser1->setFixedWidth(
            std::max(0, runtime::TwipsToPixels(runtime::PixelsToTwips(f.width()) - 260)));
    });
    steps_([&] {
        QString pie;
        CreaPiePaginaMail(pie);
        AnotaEscrito(pie);
        f.WebBrowser1->setSource(QUrl::fromLocalFile(pie));
        f.update();
    });
}

// A mail without its voucher is never sent.
bool EnvioComprobante::AdjuntoFalta() {
    if (!adjunto_.isEmpty() && QFileInfo(adjunto_).isFile()) return false;
    runtime::MsgBox(QStringLiteral("No se generó el archivo adjunto del comprobante ") + TC + QLatin1Char(' ') + Id +
                        QStringLiteral(": el correo no se envió."),
                    runtime::vbCritical + runtime::vbOKOnly, QStringLiteral("Aviso al operador"));
    BorraHtm();
    FrmEnviarForm().Descargar();
    return true;
}

void EnvioComprobante::Compone() {
    FrmEnviar& f = FrmEnviarForm();
    QString pie;
    steps_([&] {
        CreaPiePaginaMail(pie);
        AnotaEscrito(pie);
    });
    steps_([&] {
        f.Asegura();
        f.MostrarAntes = !plantilla_.SinConfirmacion;
        f.ArchivoWeb = pie;
        f.TC = TC;
        f.IdComprobante = Id;
        f.Cuenta = Cuenta;
        f.txtAttach->setText(adjunto_);
        f.archAdjunto = adjunto_;
    });
    steps_([&] {
        if (runtime::Trim(Cuenta).isEmpty()) return;
        const QString fax = Texto(DatosTabla(DBPrincipal(), QStringLiteral("vt_clientes"), Cuenta,
                                             QStringLiteral("fax"), QStringLiteral("Codigo"), 8, QString(), true,
                                             false));
        f.txtParaWhatsapp->setText(fax);
        f.LblMailWSapp->setText(fax);
    });
    CompletaCampos(f);
    steps_([&] {
        f.WebBrowser1->setVisible(false);
        f.txtfields(3)->setFixedHeight(runtime::TwipsToPixels(5460));
    });
    steps_([&] { f.CargaMensaje(); });
    steps_([&] { f.MostrarAntes = false; });
    if (plantilla_.SinConfirmacion) {
        steps_([&] { f.cmdSend_Click(); });
        steps_([&] { f.Descargar(); });
    } else {
        steps_([&] {
            f.pSalir = false;
            f.MostrarAntes = true;
            runtime::EsperaNoModal(f, [&f] { return f.pSalir; });
        });
    }
    if (steps_.left()) return;
    BorraHtm();
}

void EnvioComprobante::CompletaCampos(FrmEnviar& f) {
    const QString de = QStringLiteral("De"), para = QStringLiteral("Para"), asunto = QStringLiteral("Asunto"),
                  mensaje = QStringLiteral("Mensaje");
    auto blanco = [&](const QString& campo) { return runtime::Trim(f.Texto(campo)).isEmpty(); };
    if (ForzarEnvio) {
        steps_([&] { f.SetTexto(mensaje, QString()); });
        steps_([&] {
            if (blanco(de)) f.SetTexto(de, runtime::Trim(Cfg(QStringLiteral("email_de"))));
        });
        steps_([&] {
            if (!runtime::Trim(Cuenta).isEmpty() && blanco(para)) f.SetTexto(para, ObtieneMailsCuenta(TC, Cuenta));
        });
        steps_([&] {
            if (blanco(asunto)) f.SetTexto(asunto, TC + QLatin1Char(' ') + Id);
        });
        return;
    }
    steps_([&] { f.SetTexto(de, Texto(plantilla_.De)); });
    steps_([&] {
        QString destino = ObtieneMailsCuenta(TC, Cuenta);
        if (runtime::Trim(destino).isEmpty()) destino = Texto(plantilla_.Para);
        f.SetTexto(para, destino);
    });
    steps_([&] {
        f.SetTexto(asunto, Texto(plantilla_.Asunto) + QLatin1Char('(') + TC + QLatin1Char(' ') + Id + QLatin1Char(')'));
    });
    steps_([&] { f.SetTexto(mensaje, Texto(plantilla_.mensaje)); });
}

// A voucher skipped before its mail was composed: one row of the send log
// with the recipients the template gives and the reason.
void EnvioComprobante::RegistraNoEnviado(const QString& motivo) {
    FrmEnviar& f = FrmEnviarForm();
    steps_([&] {
        f.Asegura();
        f.TC = TC;
        f.IdComprobante = Id;
        f.Cuenta = Cuenta;
    });
    CompletaCampos(f);
    steps_([&] { f.RegistrarEnvio(true, motivo, QString(), false); });
    f.Descargar();
}

// The HTML rendering goes; a cash closing never wrote one.

void EnvioComprobante::BorraHtm() {
    if (htm_.isEmpty() || !QFileInfo::exists(htm_)) return;
    steps_([&] {
        if (!QFile::remove(htm_))
            throw runtime::Error(75, QStringLiteral("No se pudo borrar el archivo %1").arg(QDir::toNativeSeparators(htm_)),
                                 QStringLiteral("VerificaeMail"));
    });
}

// Owner only, like the folder they are in.
void EnvioComprobante::HazPrivados() {
    for (const QString& archivo : std::as_const(escritos_)) {
        const QFileInfo info(archivo);
        if (info.isFile() && !info.isSymLink()) QFile::setPermissions(archivo, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The call's files, then its folders up to E-MAILS as far as they are
// empty (another call of the same second may still use them).
void EnvioComprobante::BorraArchivos() noexcept {
    for (const QString& archivo : std::as_const(escritos_)) QFile::remove(archivo);
    if (carpeta_.isEmpty()) return;
    QDir carpeta(carpeta_);
    for (int nivel = 0; nivel < 4; ++nivel) {
        const QString nombre = carpeta.dirName();
        if (!carpeta.cdUp() || !carpeta.rmdir(nombre)) return;
    }
}

}  // namespace

bool VerificaeMail(QString& Cuenta, const QString& TC, const QVariant& IdComprobante, bool& PorPantalla,
                   bool& ForzarEnvio) {
    return EnvioComprobante(Cuenta, TC, IdComprobante, PorPantalla, ForzarEnvio).Ejecuta();
}
