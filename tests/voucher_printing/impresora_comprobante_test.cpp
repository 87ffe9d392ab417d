// The printing set-up of a voucher type: which row is read, how its values
// are taken, what the caller keeps when there is none, and its errors.
#include "fixture.h"
#include "platform/report/report_engine.h"
#include "support/recording_report_engine.h"
#include "voucher_printing/impresora_comprobante.h"

#include <gtest/gtest.h>

using runtime::vbAbort;
using runtime::vbIgnore;
using runtime::vbRetry;

namespace voucher_printing_test {
namespace {

class ImpresoraComprobanteTest : public VoucherPrintingTest {
protected:
    // A set-up row; TC as stored (padded), a null user for the general row.
    void Config(const QString& tc, const QString& letra, const QVariant& usuario, const QVariant& impresora,
                const QVariant& copias, const QVariant& lineas, const QVariant& destino) {
        Fila(QStringLiteral("TA_CONFIG_IMP_CPTE"),
             {"TC", "LETRA", "USUARIO", "impresora", "CantCopias", "CantLineas", "DestinoDefault"},
             {quortex2::PadCode(tc, 4), letra, usuario, impresora, copias, lineas, destino});
    }

    // What the routine hands back, starting from the caller's values.
    struct Salida {
        QString impresora;
        int copias = -7;
        int lineas = 66;
        QString destino = QStringLiteral("previo");
        QString usuario;
    };
    static Salida Obtiene(const QString& tc, const QString& letra, const QString& usuario = QString()) {
        Salida s;
        s.impresora = QStringLiteral("previa");
        s.usuario = usuario;
        ObtieneImpresoraComprobante(tc, letra, s.impresora, s.copias, s.lineas, s.destino, s.usuario);
        return s;
    }
};

TEST_F(ImpresoraComprobanteTest, ReadsTheWorkstationRowBeforeTheGeneralOne) {
    Config("FC", "A", QStringLiteral("PC1|juan"), "HP | LPT1 ", "2", "30", " Impresora ");
    Config("FC", "A", QVariant(), "General|X", "1", "20", "Pantalla");
    Config("FC", "B", QVariant(), "a|b|c", "3", "", "");
    Config("PE", "X", QVariant(), "Cocina", "2.5", "3.5", "Comandera : COCINA");
    Config("PECO", "X", QVariant(), "Barra", "1", "1", "");
    Config("NC", "A", QStringLiteral("PC2|ana"), "Otra", "1", "1", "Pantalla");
    Config("ND", "A", QVariant(), "  ", "abc", QVariant(), QVariant());
    Config("ND", "B", QVariant(), QVariant(), "1", "2", "Pantalla");

    struct Case {
        const char* tc;
        const char* letra;
        const char* usuario;
        const char* nombre;
        const char* segundo;
        int copias;
        int lineas;
        const char* destino;
    };
    const Case cases[] = {
        // The workstation's own row wins; Usuario "" is the session's key.
        {"FC", "A", "", "HP", "LPT1", 2, 30, "Impresora"},
        // Another workstation reads the general row.
        {"FC", "A", "PC9|otro", "General", "X", 1, 20, "Pantalla"},
        {"fc", "a", "", "HP", "LPT1", 2, 30, "Impresora"},
        // Split at the first "|"; an empty count is 0.
        {"FC", "B", "", "a", "b|c", 3, 0, ""},
        // Orders read their type's set-up; halves go to the even neighbour.
        {"PEC", "X", "", "Cocina", "", 2, 4, "Comandera : COCINA"},
        {"pec", "X", "", "Cocina", "", 2, 4, "Comandera : COCINA"},
        {"PECO", "X", "", "Barra", "", 1, 1, ""},
        // Only another workstation's row: none; the caller's lines and destination stay.
        {"NC", "A", "", "", "", 0, 66, "previo"},
        {"FX", "A", "", "", "", 0, 66, "previo"},
        // A blank printer and counts that are no number.
        {"ND", "A", "", "", "", 0, 0, ""},
        {"ND", "B", "", "", "", 1, 2, "Pantalla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tc) + "/" + c.letra + "/" + c.usuario);
        const Salida s = Obtiene(QString::fromLatin1(c.tc), QString::fromLatin1(c.letra),
                                 QString::fromLatin1(c.usuario));
        const ImpresoraCpte imp = DivideImpresora(s.impresora);
        EXPECT_EQ(imp.nombre, QLatin1String(c.nombre));
        EXPECT_EQ(imp.segundo, QLatin1String(c.segundo));
        EXPECT_EQ(s.copias, c.copias);
        EXPECT_EQ(s.lineas, c.lineas);
        EXPECT_EQ(s.destino, QLatin1String(c.destino));
        EXPECT_EQ(s.usuario, *c.usuario ? QString::fromLatin1(c.usuario) : QStringLiteral("PC1|juan"));
    }
    EXPECT_EQ(Obtiene("FC", "A").impresora, "HP | LPT1");
    EXPECT_TRUE(op.boxes.isEmpty());
}

// The key is the session's names as they come: never upper-cased, never cut,
// apostrophes and all.
TEST_F(ImpresoraComprobanteTest, TheWorkstationKeyIsTheSessionsAsItComes) {
    const QString largo = QStringLiteral("identidad-") + QString(60, QLatin1Char('x'));
    quortex2::SetSessionIdentity(QStringLiteral("p'c"), largo);
    const QString clave = QStringLiteral("p'c|") + largo;
    Config("FC", "A", clave, "O'Higgins|LPT'2", "2", "1", "Impresora");
    Config("FC", "A", clave.left(50), "Cortada", "9", "9", "Pantalla");
    const Salida s = Obtiene("FC", "A", QStringLiteral("   "));
    EXPECT_EQ(s.usuario, clave);
    EXPECT_EQ(s.impresora, "O'Higgins|LPT'2");
    EXPECT_EQ(s.copias, 2);
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_EQ(motor->consultas.first(),
              "SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = '  FC' AND LETRA = 'A' AND USUARIO = "
              "'p''c|" + largo + "'");
}

TEST_F(ImpresoraComprobanteTest, TheDefaultDestinationWordsSelectTheEnginesConstants) {
    testing_support::RecordingReportEngine motorReportes;
    struct Case { const char* palabra; int destino; };
    const Case cases[] = {
        {"Pantalla", motorReportes.ConstantePantalla()}, {"IMPRESORA", motorReportes.ConstanteImpresora()},
        {"e-m@ail", motorReportes.ConstanteMail()},      {"ninguno", motorReportes.ConstantePantalla()},
        {"Selectivo", 0}, {"Comandera : COCINA", 0}, {"", 0}, {"Archivo", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DestinoPorDefecto(QString::fromLatin1(c.palabra), motorReportes), c.destino) << c.palabra;
}

// A count beyond 16 bits is an overflow in the routine's box: Ignore goes on
// with the next value, Abort leaves what was read so far.
TEST_F(ImpresoraComprobanteTest, AnOverflowingCountIsReportedAndTheAnswerActedOn) {
    Config("FC", "A", QVariant(), "HP|LPT1", "99999", "40", "Pantalla");
    const QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (6) Desbordamiento");
    const QString titulo = QStringLiteral("tresquel - ObtieneImpresoraComprobante Aviso al operador!!! - 2 ");

    op.Answer(vbIgnore, texto, titulo);
    Salida s = Obtiene("FC", "A");
    EXPECT_EQ(s.impresora, "HP|LPT1");
    EXPECT_EQ(s.copias, -7);
    EXPECT_EQ(s.lineas, 40);
    EXPECT_EQ(s.destino, "Pantalla");

    op.Answer(vbAbort, texto, titulo);
    s = Obtiene("FC", "A");
    EXPECT_EQ(s.impresora, "HP|LPT1");
    EXPECT_EQ(s.copias, -7);
    EXPECT_EQ(s.lineas, 66);
    EXPECT_EQ(s.destino, "previo");
    ASSERT_EQ(op.boxes.size(), 2);
    EXPECT_EQ(op.boxes[0].style, 18);
}

// A failing query shows the data layer's box, then the routine's; Retry
// runs the query again.
TEST_F(ImpresoraComprobanteTest, RetryRunsAFailedQueryAgain) {
    Config("FC", "A", QVariant(), "HP|LPT1", "2", "40", "Pantalla");
    motor->fallosRecordset = 1;
    motor->numeroFalloRecordset = runtime::err::DB_E_ERRORSINCOMMAND;
    op.Answer(vbIgnore, QString(), QStringLiteral("Prueba - AbrirRecordset Aviso al operador!!! - 5 "));
    op.Answer(vbRetry, QStringLiteral("Error general de red"),
              QStringLiteral("Prueba - ObtieneImpresoraComprobante Aviso al operador!!! - 2 "));
    const Salida s = Obtiene("FC", "A");
    EXPECT_EQ(s.impresora, "HP|LPT1");
    EXPECT_EQ(s.copias, 2);
    EXPECT_EQ(op.boxes.size(), 2);
}

}  // namespace
}  // namespace voucher_printing_test
