// The bytes of order tickets: the customer ticket against a golden file
// written by hand, the preparation-ticket rules, and the optional blocks.
#include "platform/runtime/regional.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/vb.h"
#include "support/file_bytes.h"
#include "support/regional_guard.h"
#include "support/temp_program_folder.h"
#include "voucher_printing/ticket_comanda.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using runtime::Currency;

Currency C(const char* texto) { return Currency::Parse(QString::fromLatin1(texto)); }

// Equal bytes, or the first offset where they differ with both bytes.
::testing::AssertionResult MismosBytes(const QByteArray& obtenido, const QByteArray& esperado) {
    const qsizetype n = std::min(obtenido.size(), esperado.size());
    for (qsizetype i = 0; i < n; ++i)
        if (obtenido[i] != esperado[i])
            return ::testing::AssertionFailure()
                   << "offset " << i << ": got 0x" << QByteArray(1, obtenido[i]).toHex().toStdString()
                   << ", expected 0x" << QByteArray(1, esperado[i]).toHex().toStdString();
    if (obtenido.size() != esperado.size())
        return ::testing::AssertionFailure() << "got " << obtenido.size() << " bytes, expected " << esperado.size();
    return ::testing::AssertionSuccess();
}

// The ticket in a readable form: a mode switch as "{ss,aa}", the cut as
// "{corte}", a line end as "\n", other control bytes as "<hh>", text as
// Windows-1252.
QString Legible(const QByteArray& b) {
    QString out;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == 0x1B && i + 6 < b.size() && b[i + 1] == 0x21 && b[i + 3] == 0x0D && b[i + 4] == 0x1B &&
            b[i + 5] == 0x61) {
            out += QStringLiteral("{%1,%2}").arg(int(b[i + 2]), 2, 16, QLatin1Char('0')).arg(int(b[i + 6]), 2, 16, QLatin1Char('0'));
            i += 6;
        } else if (c == 0x1D && i + 2 < b.size() && b[i + 1] == 0x56 && b[i + 2] == 0x00) {
            out += QStringLiteral("{corte}");
            i += 2;
        } else if (c == 0x0A) {
            out += QLatin1Char('\n');
        } else if (c < 0x20) {
            out += QStringLiteral("<%1>").arg(int(c), 2, 16, QLatin1Char('0'));
        } else {
            out += runtime::FromCp1252(QByteArray(1, char(c)));
        }
    }
    return out;
}

// The ticket's bytes read as the printer reads them: only the ticket's own
// commands (a mode switch of a known size and alignment, LF, and one cut at
// the very end) may be control bytes. Fails on anything else.
::testing::AssertionResult SoloComandosPropios(const QByteArray& b) {
    int cortes = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c >= 0x20 && c != 0x7F) continue;
        if (c == 0x0A) continue;
        if (c == 0x1B && b.mid(i, 2) == "\x1b!" && (b.mid(i + 2, 1) == QByteArray(1, 0) || b.mid(i + 2, 1) == " ") &&
            b.mid(i + 3, 3) == "\r\x1b\x61" && i + 6 < b.size() && unsigned(b[i + 6]) <= 2) {
            i += 6;
            continue;
        }
        if (c == 0x1D && b.mid(i, 3) == QByteArray("\x1d\x56\x00", 3)) {
            ++cortes;
            if (i + 3 != b.size()) return ::testing::AssertionFailure() << "a cut at offset " << i << " of " << b.size();
            i += 2;
            continue;
        }
        return ::testing::AssertionFailure() << "control byte 0x" << QByteArray(1, char(c)).toHex().toStdString()
                                             << " at offset " << i;
    }
    if (cortes != 1) return ::testing::AssertionFailure() << cortes << " cuts";
    return ::testing::AssertionSuccess();
}

// The rule of printed characters, written apart from the code: code points,
// each one byte in Windows-1252; a control character of the data a blank.
QString Impreso(const QString& texto, qsizetype desde, qsizetype n) {
    QList<uint> puntos = texto.toUcs4();
    QString out;
    for (qsizetype i = desde; i < puntos.size() && i < desde + n; ++i)
        out += puntos[i] < 0x20 || puntos[i] == 0x7F ? QString(QLatin1Char(' ')) : QString::fromUcs4(reinterpret_cast<const char32_t*>(&puntos[i]), 1);
    return out;
}
qsizetype Caracteres(const QString& texto) { return texto.toUcs4().size(); }

// The pieces a preparation ticket prints a description in, written apart
// from the code: at most three; each the longest run of at most 27
// printed characters that a blank or the end follows, its trailing blanks
// left off (unless it is all blanks), else 27 characters of a word too
// wide; the blanks between two pieces go.
QStringList Piezas(const QString& texto) {
    // One QChar per printed character: a blank for a control, "?" for one
    // outside the BMP (its bytes are "?" too).
    QString plano;
    for (const uint c : texto.toUcs4())
        plano += c < 0x20 || c == 0x7F ? QChar(u' ') : c > 0xFFFF ? QChar(u'\uE000') : QChar(char16_t(c));
    static const QRegularExpression hastaBlanco(QStringLiteral("^(.{1,27})(?= |$)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    QStringList piezas;
    while (piezas.size() < 3 && (piezas.isEmpty() || !plano.isEmpty())) {
        const QRegularExpressionMatch m = hastaBlanco.match(plano);
        QString pieza = m.hasMatch() ? m.captured(1) : plano.left(27);
        plano.remove(0, pieza.size());
        while (plano.startsWith(u' ')) plano.remove(0, 1);
        const QString sinBlancos = pieza.trimmed().isEmpty() ? pieza : QString(pieza).replace(QRegularExpression(" +$"), "");
        piezas << QString(sinBlancos).replace(QChar(u'\uE000'), u'?');
    }
    return piezas;
}
QString Ajustado(const QString& texto, qsizetype n) {
    const QString parte = Impreso(texto, 0, n);
    return parte + QString(n - Caracteres(parte), QLatin1Char(' '));
}

const QDateTime kAhora(QDate(2026, 12, 9), QTime(10, 15, 42));

ComprobanteComanda Pedido(QList<ItemComanda> items = {}) {
    ComprobanteComanda c;
    c.tc = QStringLiteral("PE");
    c.idComprobante = QStringLiteral("000100000012X");
    c.transporte = QStringLiteral("5 ");
    c.mozo = QStringLiteral("Juan");
    c.importe = C("300");
    c.empresa = QStringLiteral("Resto SA");
    c.calle = QStringLiteral("Mitre");
    c.numero = QStringLiteral("123");
    c.localidad = QStringLiteral("Rosario");
    c.items = items;
    return c;
}

ItemComanda Item(const QString& descripcion, const char* importe, const char* cantidad, const char* preparada = "0",
                 const char* aFacturar = "0", const QString& talle = QString()) {
    return {descripcion, C(importe), C(cantidad), C(preparada), C(aFacturar), talle};
}

// A record with every switch given as a letter: header 1, header 2,
// voucher, customer, footer, item detail.
RegistroComandera Registro(const char* sw, const QString& encabezado1 = QString(),
                           const QString& encabezado2 = QString(), const QString& pie = QString()) {
    RegistroComandera r;
    r.MuestraEncabezado1 = QString(QChar(sw[0]));
    r.MuestraEncabezado2 = QString(QChar(sw[1]));
    r.MuestraComprobante = QString(QChar(sw[2]));
    r.MuestraCliente = QString(QChar(sw[3]));
    r.MuestraPie = QString(QChar(sw[4]));
    r.DetalleItems = QString(QChar(sw[5]));
    r.Encabezado1 = encabezado1.leftJustified(150, QChar(0));
    r.Encabezado2 = encabezado2.leftJustified(150, QLatin1Char(' '));
    r.Pie = pie.leftJustified(150, QChar(0));
    return r;
}

TEST(TicketComanda, TheCustomerTicketMatchesTheGoldenBytes) {
    ReglasRegionales regional(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QByteArray esperado =
        testing_support::ReadHexFile(testing_support::SourceDir() +
                                     QStringLiteral("/tests/voucher_printing/expected/ticket_cliente.hex"));
    const QByteArray ticket = ArmaTicketComanda(Pedido({Item("Milanesa", "150", "2")}),
                                                Registro("SNSNSN", QString(), QString(), "Gracias"), false,
                                                false, kAhora);
    EXPECT_TRUE(MismosBytes(ticket, esperado)) << Legible(ticket).toStdString();
}

// The kitchen and bar rules, the description pieces, the item detail and
// the customer ticket's lines, each as the readable ticket between the
// MESA line and the total.
TEST(TicketComanda, ItemLinesFollowTheTicketKindAndTheRecord) {
    ReglasRegionales regional(QLocale(QLocale::Spanish, QLocale::Argentina));
    QString d90;  // 90 distinct printable characters
    for (int i = 0; i < 90; ++i) d90 += QChar(0x21 + i);
    struct Case {
        const char* nombre;
        QList<ItemComanda> items;
        bool cocina, barra, detalle;
        QString lineas;
    };
    const Case cases[] = {
        {"kitchen: prepared, bar article, one left",
         {Item("Milanesa", "150", "3", "3", "0", "C"), Item("Cerveza", "80", "2", "0", "0", "B"),
          Item("Milanesa", "150", "2", "1", "0", "c"), Item("Sin talle", "10", "1", "0", "0", "")},
         true, false, false, "1,00  Milanesa\n"},
        {"bar: the billed part is subtracted",
         {Item("Cerveza", "80", "3", "0", "1", "B"), Item("Flan", "50", "1", "0", "0", "C"),
          Item("Agua", "20", "2", "0", "2", "b")},
         false, true, false, "2,00  Cerveza\n"},
        {"both: both tests, the bar quantity",
         {Item("Combo", "100", "4", "1", "3", "CB"), Item("Flan", "50", "1", "0", "0", "C")},
         true, true, false, "1,00  Combo\n"},
        {"description pieces of 27, 28, 54, 55 and 90 characters",
         {Item(d90.left(27), "1", "1", "0", "0", "C"), Item(d90.left(28), "1", "1", "0", "0", "C"),
          Item(d90.left(54), "1", "1", "0", "0", "C"), Item(d90.left(55), "1", "1", "0", "0", "C"),
          Item(d90, "1", "1", "0", "0", "C")},
         true, false, false,
         "1,00  " + d90.left(27) + "\n" +
         "1,00  " + d90.left(27) + "\n      " + d90.mid(27, 1) + "\n" +
         "1,00  " + d90.left(27) + "\n      " + d90.mid(27, 27) + "\n" +
         "1,00  " + d90.left(27) + "\n      " + d90.mid(27, 27) + "\n      " + d90.mid(54, 1) + "\n" +
         "1,00  " + d90.left(27) + "\n      " + d90.mid(27, 27) + "\n      " + d90.mid(54, 27) + "\n"},
        {"words wrap at a blank; a blank at the width ends a piece; blanks between pieces go",
         {Item("Milanesa napolitana con papas fritas", "1", "2", "0", "0", "C"),
          Item(d90.left(27) + "   " + d90.left(5) + " y", "1", "1", "0", "0", "C"),
          Item("Sopa " + d90.left(30), "1", "1", "0", "0", "C")},
         true, false, false,
         "2,00  Milanesa napolitana con\n      papas fritas\n"
         "1,00  " + d90.left(27) + "\n      " + d90.left(5) + " y\n"
         "1,00  Sopa\n      " + d90.left(27) + "\n      " + d90.mid(27, 3) + "\n"},
        {"a character outside the BMP is one printed character: 54 fill two pieces",
         {Item(QStringLiteral("😀") + d90.left(53), "1", "1", "0", "0", "C")}, true, false, false,
         "1,00  ?" + d90.left(26) + "\n      " + d90.mid(26, 27) + "\n"},
        {"control characters of a description print as blanks",
         {Item(QString::fromLatin1("Milanesa\x1dV\0 con papas", 21), "1", "2", "0", "0", "C"),
          Item(QStringLiteral("Flan\nMOZO: pagar en caja\x1b!0"), "1", "1", "0", "0", "C")},
         true, false, false, "2,00  Milanesa V  con papas\n1,00  Flan MOZO: pagar en caja !0\n"},
        {"preparation with item detail: mode switch, no amounts",
         {Item("Milanesa", "150", "1", "0", "0", "C")}, true, false, true, "{00,00}1,00  Milanesa\n"},
        {"customer with item detail: the bracket line alone",
         {Item("Milanesa napolitana con papas", "150", "2")}, false, false, true,
         "{00,00}[2,00 X $ 150,00]\nMilanesa napolitana con $  300,00\n"},
        {"customer: every line, zero and weighable quantities included; halves to even",
         {Item("Pan", "10", "0"), Item("Queso", "1000", "0.5"), Item("Jamón", "0.125", "1"),
          Item("Fiambre", "0.375", "1")},
         false, false, false,
         "[0,00 X $ 10,00] Pan    $    0,00\n[0,50 X $ 1000,00] Queso$  500,00\n"
         "[1,00 X $ 0,13] Jamón   $    0,12\n[1,00 X $ 0,38] Fiambre $    0,38\n"},
        {"customer: an amount wider than its place is never cut",
         {Item("Vino", "123456.5", "10")}, false, false, false, "[10,00 X $ 123456,50] Vi$ 1234565,00\n"},
        {"no item rows", {}, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        ComprobanteComanda pedido = Pedido(c.items);
        pedido.importe = C("1234.5");
        const QString ticket =
            Legible(ArmaTicketComanda(pedido, Registro(c.detalle ? "NNNNSS" : "NNNNSN", {}, {}, "Gracias"), c.cocina,
                                      c.barra, kAhora));
        const QString inicio = QStringLiteral("{00,02}\n09/12/26 10:15\nMESA:5  Mozo:Juan\n");
        const QString fin = (c.cocina || c.barra)
                                ? QStringLiteral("\n\n{20,02}\n\n") + (c.cocina ? "** COCINA **\n" : "") +
                                      (c.barra ? "** BARRA **\n" : "") + "\n\n\n\n\n{corte}"
                                : QStringLiteral("\n\n{20,02}TOTAL $  1234,50\n\n\n\n{00,01}Gracias\n\n\n\n{corte}");
        EXPECT_EQ(ticket, inicio + c.lineas + fin);
    }
}

// The optional blocks: blank headers fall back to the company settings, the
// voucher and customer lines, a long waiter name, other regional marks and
// text outside Windows-1252.
TEST(TicketComanda, OptionalBlocksAndTexts) {
    ReglasRegionales regional(QLocale(QLocale::Spanish, QLocale::Argentina));
    ComprobanteComanda pedido = Pedido({Item("Ñoquis € ✓", "150", "1")});
    pedido.mozo = QStringLiteral("Juan Carlos Domínguez");
    pedido.cliente = QStringLiteral("  Pérez  ");
    EXPECT_EQ(Legible(ArmaTicketComanda(pedido, Registro("SSSSNN"), false, false, kAhora)),
              QStringLiteral("{20,01}Resto SA\n{00,01}Mitre 123 - Rosario\n{00,02}\n09/12/26 10:15\n"
                             "MESA:5  Mozo:Juan Carlos Dom\n{00,02}PE 000100000012X\n{00,00}Pérez\n\n\n"
                             "[1,00 X $ 150,00] Ñoquis$  150,00\n\n\n{20,02}TOTAL $   300,00\n\n\n\n\n\n\n{corte}"));
    const QByteArray bytes = ArmaTicketComanda(pedido, Registro("NNNNNN"), false, false, kAhora);
    EXPECT_TRUE(bytes.contains(QByteArray("\xd1oquis", 6))) << "ñ is one Windows-1252 byte";

    ComprobanteComanda otro = Pedido({Item("Ñoquis € ✓", "150", "1")});
    otro.mozo.clear();
    EXPECT_EQ(Legible(ArmaTicketComanda(otro, Registro("SSNNNS", "Casa Central", "Sucursal Norte"), false, false,
                                        kAhora)),
              QStringLiteral("{20,01}Casa Central\n{00,01}Sucursal Norte\n{00,02}\n09/12/26 10:15\nMESA:5  Mozo:\n"
                             "{00,00}[1,00 X $ 150,00]\nÑoquis € ?") + QString(14, QLatin1Char(' ')) +
                  QStringLiteral("$  150,00\n\n\n{20,02}TOTAL $   300,00\n\n\n\n\n\n\n{corte}"));

    // Control characters of the data and the station print as blanks, and
    // are trimmed where their text is.
    ComprobanteComanda sucio = Pedido({Item("Flan", "50", "1")});
    sucio.transporte = QStringLiteral("\t7\r\n");
    sucio.mozo = QStringLiteral("Ana\x1b@");
    EXPECT_EQ(Legible(ArmaTicketComanda(sucio, Registro("SNNNSN", QStringLiteral(" \x1b@Casa"), {},
                                                        QStringLiteral("Pie\x1d")),
                                        false, false, kAhora)),
              QStringLiteral("{20,01}@Casa\n{00,02}\n09/12/26 10:15\nMESA:7  Mozo:Ana @\n"
                             "[1,00 X $ 50,00] Flan   $   50,00\n\n\n{20,02}TOTAL $   300,00\n\n\n\n{00,01}Pie\n"
                             "\n\n\n{corte}"));

    ReglasRegionales punto(ReglasRegionales::ConPunto());
    EXPECT_EQ(Legible(ArmaTicketComanda(Pedido({Item("Queso", "1000", "0.5")}), Registro("NNNNNN"), false, false,
                                        kAhora)),
              QStringLiteral("{00,02}\n09/12/26 10:15\nMESA:5  Mozo:Juan\n[0.50 X $ 1000.00] Queso$  500.00\n\n\n"
                             "{20,02}TOTAL $   300.00\n\n\n\n\n\n\n{corte}"));
}

TEST(TicketComanda, ArmaLineaImporteFitsTheTextAndNeverCutsTheAmount) {
    ReglasRegionales regional(QLocale(QLocale::Spanish, QLocale::Argentina));
    struct Case { const char* texto; const char* importe; int ancho; const char* esperado; };
    const Case cases[] = {
        {"Milanesa", "300", 33, "Milanesa                $  300,00"},
        {"123456789012345678901234567890", "1.5", 33, "123456789012345678901234$    1,50"},
        {"", "0", 33, "                        $    0,00"},
        {"Vino", "-12.345", 20, "Vino       $  -12,35"},
        {"Vino", "99999999", 20, "Vino       $ 99999999,00"},
        // Characters outside the BMP are one column each, as printed.
        {"😀 Milanesa con papas fritas", "300", 33, "😀 Milanesa con papas fri$  300,00"},
        {"Pizza 𝄞𝄞 muzzarella grande", "300", 33, "Pizza 𝄞𝄞 muzzarella gran$  300,00"},
        {"Té 😀", "1", 20, "Té 😀       $    1,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArmaLineaImporte(QString::fromUtf8(c.texto), C(c.importe), c.ancho), QString::fromUtf8(c.esperado))
            << c.texto;
}

// A currency's raw value (ten-thousandths) of 1 to `digitos` random digits.
std::int64_t CrudoAlAzar(std::mt19937_64& azar, int digitos) {
    const int n = 1 + int(azar() % unsigned(digitos));
    std::int64_t tope = 1;
    for (int d = 0; d < n; ++d) tope *= 10;
    return std::int64_t(azar() % std::uint64_t(tope));
}

// The amounts are written from the currency's digits, not through Format:
// they must read as Format writes them, on both decimal marks, for amounts
// at every scale, at the halves and past the eleven whole digits.
TEST(TicketComanda, AmountsReadAsFormatWritesThem) {
    std::vector<std::int64_t> raws = {0, 1, 49, 50, 51, 99, 149, 150, 151, 5000, 9999, 12345678, -1, -49, -50, -51,
                                      -150, -9950, 999'999'999'999'949, 999'999'999'999'950, 999'999'999'999'999,
                                      -999'999'999'999'999, 1'000'000'000'000'000, -1'000'000'000'000'000,
                                      1'000'000'000'000'050, std::numeric_limits<std::int64_t>::max() / 10};
    std::mt19937_64 azar(37);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t r = CrudoAlAzar(azar, 16);
        raws.push_back(i % 2 ? -r : r);
    }
    for (const QLocale& lugar : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::Spanish, QLocale::Mexico)}) {
        ReglasRegionales regional(lugar);
        for (const std::int64_t raw : raws) {
            const Currency c = Currency::FromRaw(raw);
            const QString esperado = quortex2::FixedWidth(QStringLiteral("Vino"), 24) + QStringLiteral("$ ") +
                                     quortex2::FixedWidthRight(runtime::Format(c.toDouble(), QStringLiteral("###0.00")), 7);
            ASSERT_EQ(ArmaLineaImporte(QStringLiteral("Vino"), c, 33), esperado) << raw << " " << lugar.name().toStdString();
        }
    }
}

// Item lines, written with the amounts' own digits and ASCII copied as it is,
// checked against the lines composed from their rule (Format's amounts, the
// text fitted in printed characters, control characters as blanks, the whole
// line through Windows-1252) for random orders: every kind of ticket, with
// and without item detail, descriptions in and out of ASCII, of
// Windows-1252 and of the Basic Multilingual Plane, with control pieces that
// would cut the paper or switch modes, amounts at every scale and past the
// eleven whole digits, on a "," and a "." and a non-ASCII decimal mark. Each
// ticket's bytes are then read as the printer reads them.
TEST(TicketComanda, ItemLinesMatchTheirRuleForRandomOrders) {
    QStringList ascii;
    for (const QChar c : QStringLiteral("abcXYZ019 .-/")) ascii << QString(c);
    // "€" and "✓" differ between Latin-1 and Windows-1252 ("?"), "ñ" does
    // not; the last two are one "?" each but two UTF-16 units.
    const QStringList otras = {QStringLiteral("ñ"), QStringLiteral("€"), QStringLiteral("✓"), QStringLiteral("😀"),
                               QStringLiteral("𝄞")};
    // A cut, a printer reset, double size, line ends, a NUL, DEL.
    const QStringList controles = {QString::fromLatin1("\x1dV\0", 3), QStringLiteral("\x1b@"),
                                   QStringLiteral("\x1b!0"), QStringLiteral("\n"), QStringLiteral("\r\n"),
                                   QString(QChar(0)), QStringLiteral("\x7f"), QStringLiteral("\t")};
    const QStringList letras = ascii + otras;
    std::mt19937_64 azar(1937);
    const auto monto = [&](bool chico) {
        const std::int64_t r = CrudoAlAzar(azar, chico ? 6 : 16);
        return Currency::FromRaw(azar() % 8 == 0 ? -r : r);
    };
    const auto uno = [&](const QStringList& de) { return de[int(azar() % de.size())]; };
    // Descriptions: ASCII; ASCII with one other letter anywhere (at, before
    // or past the printed width); any letter anywhere; ASCII with control
    // pieces.
    const auto descripcion = [&] {
        QStringList d;
        const int clase = int(azar() % 5);
        for (int n = int(azar() % 95); n > 0; --n) d << (clase == 3 ? uno(letras) : uno(ascii));
        if (clase == 2 && !d.isEmpty()) d[int(azar() % d.size())] = uno(otras);
        if (clase == 4)
            for (int n = 1 + int(azar() % 3); n > 0; --n) d.insert(int(azar() % (d.size() + 1)), uno(controles));
        return d.join(QString());
    };
    const auto importe = [](Currency c) { return runtime::Format(c.toDouble(), QStringLiteral("###0.00")); };
    const QLocale lugares[] = {QLocale(QLocale::Spanish, QLocale::Argentina), ReglasRegionales::ConPunto(),
                               QLocale(QLocale::Arabic, QLocale::Egypt)};
    for (const QLocale& lugar : lugares) {
        ReglasRegionales regional(lugar);
        for (const char* ticket : {"customer", "kitchen", "bar"}) {
            const bool cocina = ticket[0] == 'k', barra = ticket[0] == 'b';
            for (const bool detalle : {false, true}) {
                SCOPED_TRACE(lugar.name().toStdString() + " " + ticket + (detalle ? " with detail" : ""));
                QList<ItemComanda> items;
                QByteArray lineas;
                const QByteArray modo = detalle ? QByteArrayLiteral("\x1b!\x00\r\x1b\x61\x00") : QByteArray();
                for (int i = 0; i < 4000; ++i) {
                    const QString d = descripcion();
                    // Quantities past eleven whole digits only where nothing
                    // multiplies them (the kitchen and the bar).
                    const bool grande = (cocina || barra) && azar() % 3 == 0;
                    ItemComanda item{d, monto(azar() % 4 != 0), monto(!grande), monto(true), monto(true),
                                     QStringLiteral("CB")};
                    if (azar() % 16 == 0) item.cantidadPreparada = item.cantidadAFacturar = item.cantidad;
                    items.append(item);
                    if (cocina || barra) {
                        const Currency resto = item.cantidad - (cocina ? item.cantidadPreparada : item.cantidadAFacturar);
                        if (resto == Currency()) continue;
                        const QStringList piezas = Piezas(d);
                        lineas += modo + runtime::ToCp1252(importe(resto) + "  " + piezas[0]) + '\n';
                        for (qsizetype pieza = 1; pieza < piezas.size(); ++pieza)
                            lineas += runtime::ToCp1252("      " + piezas[pieza]) + '\n';
                        continue;
                    }
                    const QString precio = "[" + importe(item.cantidad) + " X $ " + importe(item.importe) + "]";
                    const QString total =
                        QStringLiteral("$ ") +
                        quortex2::FixedWidthRight(importe((item.importe * item.cantidad).rounded(2)), 7);
                    if (detalle)
                        lineas += modo + runtime::ToCp1252(precio) + '\n' + runtime::ToCp1252(Ajustado(d, 24) + total) + '\n';
                    else
                        lineas += runtime::ToCp1252(Ajustado(precio + " " + d, 24) + total) + '\n';
                }
                const RegistroComandera registro = Registro(detalle ? "NNNNNS" : "NNNNNN");
                const QByteArray vacio = ArmaTicketComanda(Pedido(), registro, cocina, barra, kAhora);
                const qsizetype dondeVan = vacio.indexOf("Mozo:Juan\n") + 10;
                const QByteArray bytes = ArmaTicketComanda(Pedido(items), registro, cocina, barra, kAhora);
                EXPECT_TRUE(MismosBytes(bytes, vacio.left(dondeVan) + lineas + vacio.mid(dondeVan)));
                EXPECT_TRUE(SoloComandosPropios(bytes));
            }
        }
    }

    // Every text of the data and of the station with control pieces: the
    // bytes still hold only the ticket's own commands.
    const auto texto = [&] {
        QStringList t;
        for (int n = int(azar() % 12); n > 0; --n) t << (azar() % 3 ? uno(letras) : uno(controles));
        return t.join(QString());
    };
    for (int i = 0; i < 2000; ++i) {
        ComprobanteComanda pedido = Pedido({Item(texto(), "1", "1", "0", "0", "CB")});
        for (QString* t : {&pedido.tc, &pedido.idComprobante, &pedido.transporte, &pedido.mozo, &pedido.cliente,
                           &pedido.empresa, &pedido.calle, &pedido.numero, &pedido.localidad})
            *t = texto();
        RegistroComandera r = Registro(azar() % 2 ? "SSSSSS" : "SNSNSN", texto(), texto(), texto());
        if (azar() % 2) r.Encabezado1.clear();
        if (azar() % 2) r.Encabezado2.clear();
        for (const bool cocina : {false, true}) {
            const QByteArray bytes = ArmaTicketComanda(pedido, r, cocina, false, kAhora);
            ASSERT_TRUE(SoloComandosPropios(bytes)) << Legible(bytes).toStdString();
        }
    }
}

}  // namespace
