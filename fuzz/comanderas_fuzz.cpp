// Comanderas.cfg and the station's port. The input is one byte n, n bytes
// of the printer name asked for (Latin-1), then the file's bytes.
// Properties, against an independent scan of the bytes: the record found is
// the first whole 910-byte record whose key (bytes 0-253) and printer name
// (254-403), without trailing blanks and NULs, match as the lookup says;
// its port is bytes 404-408; no partial record is ever found. The port
// number, when read, is the record's digits after "COM" and lies in 1-32767.
// The record found, with the printer name and slices of the file as the
// order's texts, makes a kitchen and a customer ticket whose bytes hold only
// the ticket's own commands (mode switches, LF, one cut at the very end).
// Writing a station (the name read as UTF-8, the key's workstation from the
// file's first line) either writes a record the lookup finds again, one
// record for one key however often it is written, or is refused exactly
// when a text cannot be stored, by a Windows-1252 table of its own, and
// leaves the file as it was.
#include "fuzz_support.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/text_files.h"
#include "voucher_printing/comanderas.h"
#include "voucher_printing/imprime_en_comandera.h"
#include "voucher_printing/ticket_comanda.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <unistd.h>

namespace {

QString SinRelleno(const QByteArray& campo) {
    qsizetype fin = campo.size();
    while (fin > 0 && (campo[fin - 1] == ' ' || campo[fin - 1] == '\0')) --fin;
    return runtime::FromCp1252(campo.left(fin));
}

// A ticket's bytes hold only its own commands: ESC ! s CR ESC a a with a
// known size and alignment, LF, and GS V 0 once, as the last bytes.
bool SoloComandosPropios(const QByteArray& b) {
    int cortes = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if ((c >= 0x20 && c != 0x7F) || c == 0x0A) continue;
        if (c == 0x1B && i + 6 < b.size() && b[i + 1] == '!' && (b[i + 2] == 0 || b[i + 2] == 0x20) &&
            b[i + 3] == '\r' && b[i + 4] == 0x1B && b[i + 5] == 'a' && b[i + 6] >= 0 && b[i + 6] <= 2) {
            i += 6;
            continue;
        }
        if (c == 0x1D && i + 3 == b.size() && b[i + 1] == 'V' && b[i + 2] == 0) {
            ++cortes;
            i += 2;
            continue;
        }
        return false;
    }
    return cortes == 1;
}

// The code points of Windows-1252 (0x81, 0x8D, 0x8F, 0x90 and 0x9D hold
// none: converters differ there, so those are left undecided).
constexpr char16_t k80a9F[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,     0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,     0x017E, 0x0178};
enum class Guarda { Si, No, Quizas };
Guarda EnElCodigo(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return Guarda::Si;
    for (char16_t c : k80a9F)
        if (c != 0 && c == u) return Guarda::Si;
    if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) return Guarda::Quizas;
    return Guarda::No;
}
// Whether the text reads back as itself from a field of `ancho` bytes:
// at most that many code points, all in the code page, and no blank or NUL
// at its end (the read trims those).
Guarda SeGuarda(const QString& texto, int ancho) {
    const QList<uint> puntos = texto.toUcs4();
    if (puntos.size() > ancho) return Guarda::No;
    if (!puntos.isEmpty() && (puntos.last() == 0 || puntos.last() == ' ')) return Guarda::No;
    Guarda g = Guarda::Si;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isSurrogate()) return Guarda::No;  // outside the BMP, or a lone half
        const Guarda e = EnElCodigo(c.unicode());
        if (e == Guarda::No) return Guarda::No;
        if (e == Guarda::Quizas) g = Guarda::Quizas;
    }
    return g;
}

QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GrabaComandera against the oracle, in a folder of this process.
void Graba(const QByteArray& archivo, const QString& puesto, const QString& nombre, const QString& puerto) {
    static const QString carpeta = [] {
        const QString c = QDir::tempPath() + QStringLiteral("/tresquel_comanderas_fuzz_%1").arg(::getpid());
        QDir().mkpath(c);
        qputenv("TRESQUEL_HOME", c.toLocal8Bit());
        return c;
    }();
    const QString ruta = carpeta + QStringLiteral("/Comanderas.cfg");
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(archivo) != archivo.size()) return;
    }
    quortex2::SetSessionIdentity(puesto, QStringLiteral("juan"));
    const QString clave = runtime::Trim(puesto + QStringLiteral("|juan"));
    const QString limpio = runtime::Trim(nombre), puertoLimpio = runtime::Trim(puerto);
    Guarda esperado = Guarda::Si;
    for (const Guarda g : {SeGuarda(clave, 254), SeGuarda(limpio, 150), SeGuarda(puertoLimpio, 5)}) {
        if (g == Guarda::No) esperado = Guarda::No;
        else if (g == Guarda::Quizas && esperado == Guarda::Si) esperado = Guarda::Quizas;
    }
    if (limpio.isEmpty()) esperado = Guarda::No;
    bool grabado = true;
    try {
        GrabaComandera(nombre, puerto);
    } catch (const runtime::Error&) {
        grabado = false;
    }
    const QString detalle = clave + QStringLiteral(" / ") + limpio + QStringLiteral(" / ") + puertoLimpio;
    if (!grabado) {
        if (esperado == Guarda::Si) fuzz::Broken("a station that can be stored was refused", detalle);
        if (Contenido(ruta) != archivo) fuzz::Broken("a refused station changed the file", detalle);
        return;
    }
    if (esperado == Guarda::No) fuzz::Broken("a station that cannot be found again was written", detalle);
    const qsizetype largo = Contenido(ruta).size();
    GrabaComandera(nombre, QStringLiteral("COM9"));
    if (Contenido(ruta).size() != largo) fuzz::Broken("a second record for one key", detalle);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return;
    const std::optional<RegistroComandera> r = BuscaComandera(f, clave, limpio);
    if (!r || quortex2::FixedTrim(r->Puerto) != QLatin1String("COM9"))
        fuzz::Broken("the station written is not found again", detalle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray todo = fuzz::Bytes(data, size);
    const int n = static_cast<unsigned char>(todo[0]);
    const QString pedido = QString::fromLatin1(todo.mid(1, n));
    QByteArray archivo = todo.mid(1 + n);
    const QString clave = QStringLiteral("PC1|juan");

    int esperado = -1;
    for (int i = 0; (i + 1) * 910 <= archivo.size() && esperado < 0; ++i) {
        const QByteArray r = archivo.mid(i * 910, 910);
        const QString nombre = SinRelleno(r.mid(254, 150));
        if (SinRelleno(r.left(254)).compare(clave, Qt::CaseInsensitive) == 0 && !nombre.isEmpty() &&
            (pedido.isEmpty() || nombre.compare(pedido, Qt::CaseInsensitive) == 0))
            esperado = i;
    }
    QBuffer buffer(&archivo);
    buffer.open(QIODevice::ReadOnly);
    {
        const qsizetype linea = archivo.indexOf('\n');
        Graba(archivo, QString::fromUtf8(archivo.left(linea < 0 ? 0 : std::min<qsizetype>(linea, 300))),
              QString::fromUtf8(todo.mid(1, n)), runtime::FromCp1252(archivo.mid(404, 5)));
    }
    const std::optional<RegistroComandera> hallado = BuscaComandera(buffer, clave, pedido);
    if (hallado.has_value() != (esperado >= 0))
        fuzz::Broken("a record found where none matches, or none where one does", pedido,
                     QString::number(esperado));
    if (!hallado) return 0;
    const QByteArray registro = archivo.mid(esperado * 910, 910);
    if (hallado->Puerto != runtime::FromCp1252(registro.mid(404, 5)) ||
        hallado->Pie != runtime::FromCp1252(registro.mid(716, 150)) ||
        hallado->DetalleItems != runtime::FromCp1252(registro.mid(907, 1)))
        fuzz::Broken("the fields are not the record's bytes at their offsets", hallado->Puerto,
                     QString::number(esperado));
    ComprobanteComanda orden;
    orden.mozo = pedido;
    orden.cliente = runtime::FromCp1252(registro.left(40));
    orden.transporte = runtime::FromCp1252(registro.mid(40, 10));
    orden.items.append({runtime::FromCp1252(registro.mid(50, 100)), runtime::Currency::FromRaw(15000),
                        runtime::Currency::FromRaw(20000), {}, {}, QStringLiteral("C")});
    for (const bool cocina : {false, true}) {
        const QByteArray ticket = ArmaTicketComanda(orden, *hallado, cocina, false, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        if (!SoloComandosPropios(ticket))
            fuzz::Broken("a ticket holds a control byte of the data", runtime::FromCp1252(ticket));
    }
    try {
        const int puerto = NumeroPuertoComandera(hallado->Puerto);
        const QString digitos = SinRelleno(registro.mid(404, 5)).remove(QStringLiteral("COM"), Qt::CaseInsensitive).trimmed();
        if (puerto < 1 || puerto > 32767 || digitos.toInt() != puerto)
            fuzz::Broken("the port number is not the record's digits", hallado->Puerto, QString::number(puerto));
    } catch (const runtime::Error& e) {
        if (e.Number != 380) fuzz::Broken("a bad port raised another error", hallado->Puerto, e.Description);
    }
    return 0;
}
