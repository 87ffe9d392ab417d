#include "ticket_comanda.h"

#include "platform/quortex2/quortex2.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QStringBuilder>
#include <algorithm>
#include <cstdint>

using quortex2::FixedTrim;
using runtime::Format;
using runtime::Trim;

namespace {

constexpr int kAnchoImporte = 33;    // an amount line of the customer ticket
constexpr int kAnchoDetalle = 27;    // a description piece of a preparation ticket
constexpr int kPiezasDetalle = 3;    // pieces printed at most (81 characters)

// Size and alignment of the print mode switch.
constexpr char kNormal = 0x00, kDoble = 0x20;
constexpr char kIzquierda = 0x00, kCentro = 0x01, kDerecha = 0x02;

class Ticket {
public:
    explicit Ticket(qsizetype lineas) { bytes_.reserve(lineas * 40 + 512); }
    // ESC ! s, CR, ESC a a.
    void Modo(char tamano, char alineacion) {
        bytes_.append(char(0x1B)).append(char(0x21)).append(tamano).append(char(0x0D));
        bytes_.append(char(0x1B)).append(char(0x61)).append(alineacion);
    }
    void Linea(const QString& texto = QString()) {
        // ASCII goes in as it is; anything else through the code page.
        const qsizetype desde = bytes_.size();
        bytes_.resize(desde + texto.size());
        char* destino = bytes_.data() + desde;
        for (const QChar c : texto) {
            if (c.unicode() >= 0x80) {
                bytes_.truncate(desde);
                bytes_.append(runtime::ToCp1252(texto));
                break;
            }
            *destino++ = char(c.unicode());
        }
        bytes_.append(char(0x0A));
    }
    void Lineas(int n) {
        for (int i = 0; i < n; ++i) Linea();
    }
    // Bytes that are ASCII text, as they are; no line end.
    void Ascii(const char* texto, qsizetype n) { bytes_.append(texto, n); }
    // Characters known to be ASCII, one byte each; no line end.
    void Ascii(QStringView texto) {
        const qsizetype desde = bytes_.size();
        bytes_.resize(desde + texto.size());
        char* destino = bytes_.data() + desde;
        for (const QChar c : texto) *destino++ = char(c.unicode());
    }
    void FinDeLinea() { bytes_.append(char(0x0A)); }
    // Room for `n` more bytes at the end, for the caller to write.
    char* Hueco(qsizetype n) {
        const qsizetype desde = bytes_.size();
        bytes_.resize(desde + n);
        return bytes_.data() + desde;
    }
    // GS V 0: a full cut.
    void Corte() { bytes_.append(char(0x1D)).append(char(0x56)).append(char(0x00)); }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// An amount as Format writes it with this ticket's masks ("###0.00",
// "#####0.00", "#######0.00": at least one whole digit, two decimals, no
// grouping), straight from the currency's exact ten-thousandths: halves away
// from zero, no sign when it shows as zero. The characters end at `fin`;
// the first is returned, or nullptr past eleven whole digits, where Format's
// fifteen significant digits no longer hold them all (Format itself then).
constexpr int kDigitos = 32;
const char* DigitosDosDecimales(runtime::Currency c, char marca, char* fin) {
    constexpr std::int64_t kExacto = 1'000'000'000'000'000;  // 10^11 in ten-thousandths
    const std::int64_t raw = c.raw();
    if (raw >= kExacto || raw <= -kExacto) return nullptr;
    const std::uint64_t m = raw < 0 ? std::uint64_t(-raw) : std::uint64_t(raw);
    const std::uint64_t centesimos = m / 100 + (m % 100 >= 50 ? 1 : 0);
    char* p = fin;
    const std::uint64_t fraccion = centesimos % 100;
    *--p = char('0' + fraccion % 10);
    *--p = char('0' + fraccion / 10);
    *--p = marca;
    std::uint64_t entero = centesimos / 100;
    do {
        *--p = char('0' + entero % 10);
        entero /= 10;
    } while (entero);
    if (raw < 0 && centesimos != 0) *--p = '-';
    return p;
}

QString DosDecimales(runtime::Currency c) {
    char buf[kDigitos];
    const char* p = DigitosDosDecimales(c, ',', buf + kDigitos);
    if (!p) return Format(c.toDouble(), QStringLiteral("###0.00"));
    QString texto = QString::fromLatin1(p, buf + kDigitos - p);
    texto[texto.size() - 3] = runtime::DecimalSeparator();
    return texto;
}

// The quantity still to prepare for the kitchen or the bar, or nothing when
// the line has no part there.
bool CantidadAPreparar(const ItemComanda& item, bool cocina, bool barra, runtime::Currency& cantidad) {
    cantidad = item.cantidad;
    if (cocina) {
        cantidad = item.cantidad - item.cantidadPreparada;
        if (cantidad == runtime::Currency() || !item.talleDefault.contains(QLatin1Char('C'), Qt::CaseInsensitive))
            return false;
    }
    if (barra) {
        cantidad = item.cantidad - item.cantidadAFacturar;
        if (cantidad == runtime::Currency() || !item.talleDefault.contains(QLatin1Char('B'), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// The first `n` characters of the text (fewer when shorter) are ASCII.
bool EsAscii(QStringView texto, qsizetype n) {
    for (const QChar c : texto.left(n))
        if (c.unicode() >= 0x80) return false;
    return true;
}

// An amount's characters from DigitosDosDecimales, in a buffer of its own.
class Digitos {
public:
    Digitos(runtime::Currency c, char marca) : desde_(DigitosDosDecimales(c, marca, buf_ + kDigitos)) {}
    bool ok() const { return desde_ != nullptr; }
    const char* begin() const { return desde_; }
    const char* end() const { return buf_ + kDigitos; }
    qsizetype size() const { return end() - begin(); }

private:
    char buf_[kDigitos];
    const char* desde_;
};

// Item's lines written straight as bytes, with no text made on the way, when
// every character they print is ASCII (the decimal mark `marca` included,
// 0 when it is not) and every amount within DigitosDosDecimales' range. The
// same bytes as Item; false, with nothing written, otherwise.
bool ItemAscii(Ticket& t, const ItemComanda& item, runtime::Currency cantidad, bool preparacion, bool detalle,
               char marca) {
    if (!marca) return false;
    const Digitos textoCantidad(cantidad, marca);
    if (!textoCantidad.ok()) return false;
    const QStringView d(item.descripcion);
    if (preparacion) {
        if (!EsAscii(d, qsizetype(kPiezasDetalle) * kAnchoDetalle)) return false;
        if (detalle) t.Modo(kNormal, kIzquierda);
        t.Ascii(textoCantidad.begin(), textoCantidad.size());
        t.Ascii("  ", 2);
        t.Ascii(d.left(kAnchoDetalle));
        t.FinDeLinea();
        for (int pieza = 1; pieza < kPiezasDetalle && d.size() > pieza * kAnchoDetalle; ++pieza) {
            t.Ascii("      ", 6);
            t.Ascii(d.mid(pieza * kAnchoDetalle, kAnchoDetalle));
            t.FinDeLinea();
        }
        return true;
    }
    const runtime::Currency total = (item.importe * cantidad).rounded(2);
    const Digitos textoImporte(item.importe, marca), textoTotal(total, marca);
    if (!textoImporte.ok() || !textoTotal.ok()) return false;
    // "[cantidad X $ importe]"
    char precio[2 * kDigitos + 8];
    char* p = precio;
    *p++ = '[';
    p = std::copy(textoCantidad.begin(), textoCantidad.end(), p);
    for (const char c : {' ', 'X', ' ', '$', ' '}) *p++ = c;
    p = std::copy(textoImporte.begin(), textoImporte.end(), p);
    *p++ = ']';
    const qsizetype largoPrecio = p - precio;
    // The text before "$ " fills its place: cut when wider, padded with blanks.
    constexpr qsizetype kTexto = kAnchoImporte - 9;
    const qsizetype delPrecio = detalle ? 0 : std::min(largoPrecio + 1, kTexto);  // "[...] " of the place
    if (!EsAscii(d, kTexto - delPrecio)) return false;
    if (detalle) {
        t.Modo(kNormal, kIzquierda);
        t.Ascii(precio, largoPrecio);
        t.FinDeLinea();
    }
    const qsizetype blancos = std::max<qsizetype>(0, 7 - textoTotal.size());
    char* out = t.Hueco(kTexto + 2 + blancos + textoTotal.size() + 1);
    char* const finTexto = out + kTexto;
    if (!detalle) {
        out = std::copy(precio, precio + std::min(largoPrecio, kTexto), out);
        if (out < finTexto) *out++ = ' ';
    }
    for (const QChar c : d.left(finTexto - out)) *out++ = char(c.unicode());
    out = std::fill_n(out, finTexto - out, ' ');
    *out++ = '$';
    *out++ = ' ';
    out = std::fill_n(out, blancos, ' ');
    out = std::copy(textoTotal.begin(), textoTotal.end(), out);
    *out = char(0x0A);
    return true;
}

void Item(Ticket& t, const ItemComanda& item, runtime::Currency cantidad, bool preparacion, bool detalle) {
    if (detalle) t.Modo(kNormal, kIzquierda);
    if (preparacion) {
        t.Linea(DosDecimales(cantidad) + QStringLiteral("  ") + item.descripcion.left(kAnchoDetalle));
        for (int pieza = 1; pieza < kPiezasDetalle && item.descripcion.size() > pieza * kAnchoDetalle; ++pieza)
            t.Linea(QStringLiteral("      ") + item.descripcion.mid(pieza * kAnchoDetalle, kAnchoDetalle));
        return;
    }
    const runtime::Currency total = (item.importe * cantidad).rounded(2);
    const QString precio = QLatin1Char('[') % DosDecimales(cantidad) % QLatin1String(" X $ ") %
                           DosDecimales(item.importe) % QLatin1Char(']');
    if (detalle) {
        t.Linea(precio);
        t.Linea(ArmaLineaImporte(item.descripcion, total, kAnchoImporte));
    } else {
        t.Linea(ArmaLineaImporte(precio % QLatin1Char(' ') % item.descripcion, total, kAnchoImporte));
    }
}

}  // namespace

QString ArmaLineaImporte(const QString& texto, runtime::Currency importe, int ancho) {
    return quortex2::FixedWidth(texto, ancho - 9) % QLatin1String("$ ") %
           quortex2::FixedWidthRight(DosDecimales(importe), 7);
}

QByteArray ArmaTicketComanda(const ComprobanteComanda& c, const RegistroComandera& r, bool Cocina, bool Barra,
                             const QDateTime& ahora) {
    const bool preparacion = Cocina || Barra;
    Ticket t(c.items.size());
    if (RegistroComandera::Activo(r.MuestraEncabezado1)) {
        const QString propio = Trim(FixedTrim(r.Encabezado1));
        t.Modo(kDoble, kCentro);
        t.Linea(propio.isEmpty() ? c.empresa : propio);
    }
    if (RegistroComandera::Activo(r.MuestraEncabezado2)) {
        const QString propio = Trim(FixedTrim(r.Encabezado2));
        t.Modo(kNormal, kCentro);
        t.Linea(propio.isEmpty() ? c.calle + QLatin1Char(' ') + c.numero + QStringLiteral(" - ") + c.localidad
                                 : propio);
    }
    t.Modo(kNormal, kDerecha);
    t.Linea();
    t.Linea(Format(ahora, QStringLiteral("dd/mm/yy")) + QLatin1Char(' ') + Format(ahora, QStringLiteral("hh:mm")));
    t.Linea(QStringLiteral("MESA:") + Trim(c.transporte) + QStringLiteral("  Mozo:") +
            Trim(quortex2::FixedWidth(c.mozo, 15)));
    if (RegistroComandera::Activo(r.MuestraComprobante)) {
        t.Modo(kNormal, kDerecha);
        t.Linea(c.tc + QLatin1Char(' ') + c.idComprobante);
    }
    if (RegistroComandera::Activo(r.MuestraCliente)) {
        t.Modo(kNormal, kIzquierda);
        t.Linea(Trim(c.cliente));
        t.Lineas(2);
    }
    const bool detalle = RegistroComandera::Activo(r.DetalleItems);
    const QChar separador = runtime::DecimalSeparator();
    const char marca = separador.unicode() < 0x80 ? char(separador.unicode()) : '\0';
    for (const ItemComanda& item : c.items) {
        runtime::Currency cantidad;
        if (CantidadAPreparar(item, Cocina, Barra, cantidad) && !ItemAscii(t, item, cantidad, preparacion, detalle, marca))
            Item(t, item, cantidad, preparacion, detalle);
    }
    t.Lineas(2);
    t.Modo(kDoble, kDerecha);
    t.Linea(preparacion ? QString()
                        : QStringLiteral("TOTAL $") +
                              quortex2::FixedWidthRight(DosDecimales(c.importe), 9));
    t.Linea();
    if (Cocina) t.Linea(QStringLiteral("** COCINA **"));
    if (Barra) t.Linea(QStringLiteral("** BARRA **"));
    t.Lineas(2);
    if (RegistroComandera::Activo(r.MuestraPie) && !preparacion) {
        t.Modo(kNormal, kCentro);
        t.Linea(Trim(FixedTrim(r.Pie)));
    }
    t.Lineas(3);
    t.Corte();
    return t.bytes();
}
