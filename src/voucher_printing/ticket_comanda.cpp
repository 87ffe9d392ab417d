#include "ticket_comanda.h"

#include "platform/quortex2/quortex2.h"
#include "platform/runtime/text_files.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QStringBuilder>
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

constexpr bool EsControl(unsigned c) { return c < 0x20 || c == 0x7F; }
// A blank as printed: a description's line may break there.
bool EsBlanco(QChar c) { return c == u' ' || EsControl(c.unicode()); }

// A text of the data with its control characters blanked, so that trimming
// and widths see what the printer gets.
QString SinControles(QString texto) {
    for (QChar& c : texto)
        if (EsControl(c.unicode())) c = QLatin1Char(' ');
    return texto;
}

// An amount's characters as Format writes them with this ticket's masks
// ("###0.00", "#####0.00", "#######0.00": at least one whole digit, two
// decimals, no grouping), straight from the currency's exact ten-thousandths:
// halves away from zero, no sign when it shows as zero. The decimal mark is
// left to the caller (a "," stands in its place). Past eleven whole digits,
// where Format's fifteen significant digits no longer hold them all, there
// are none (desde is null): Format itself writes those.
struct Cifras {
    explicit Cifras(runtime::Currency c) {
        constexpr std::int64_t kExacto = 1'000'000'000'000'000;  // 10^11 in ten-thousandths
        const std::int64_t raw = c.raw();
        if (raw >= kExacto || raw <= -kExacto) return;
        const std::uint64_t m = raw < 0 ? std::uint64_t(-raw) : std::uint64_t(raw);
        const std::uint64_t centesimos = m / 100 + (m % 100 >= 50 ? 1 : 0);
        char* p = buf + sizeof buf;
        const std::uint64_t fraccion = centesimos % 100;
        *--p = char('0' + fraccion % 10);
        *--p = char('0' + fraccion / 10);
        *--p = ',';
        const char* marcaEn = p;
        std::uint64_t entero = centesimos / 100;
        do {
            *--p = char('0' + entero % 10);
            entero /= 10;
        } while (entero);
        if (raw < 0 && centesimos != 0) *--p = '-';
        desde = p;
        marca = marcaEn - p;
    }
    qsizetype size() const { return buf + sizeof buf - desde; }

    char buf[32];
    const char* desde = nullptr;
    qsizetype marca = 0;  // where the decimal mark goes, from desde
};

// The amount as Format writes it ("###0.00"), with the regional decimal mark.
QString DosDecimales(runtime::Currency c, QChar marca) {
    const Cifras cifras(c);
    if (!cifras.desde) return Format(c.toDouble(), QStringLiteral("###0.00"));
    QString texto = QString::fromLatin1(cifras.desde, cifras.size());
    texto[cifras.marca] = marca;
    return texto;
}

class Ticket {
public:
    explicit Ticket(qsizetype lineas) : marca_(runtime::DecimalSeparator()) { bytes_.reserve(lineas * 40 + 512); }
    // ESC ! s, CR, ESC a a.
    void Modo(char tamano, char alineacion) {
        bytes_.append(char(0x1B)).append(char(0x21)).append(tamano).append(char(0x0D));
        bytes_.append(char(0x1B)).append(char(0x61)).append(alineacion);
    }
    // The text's bytes, then LF. Only the ticket's own commands are control
    // bytes: one in a text (C0 or DEL) goes out as a blank, so data can
    // neither cut the paper nor switch the printer's modes.
    void Linea(QStringView texto = {}) {
        Anexa(texto);
        FinLinea();
    }
    void FinLinea() { bytes_.append(char(0x0A)); }
    // A piece of a line, as Linea writes it: ASCII goes in as it is,
    // anything else through the code page. A line written in pieces gives
    // the bytes of the whole line, as long as no piece splits a pair of
    // surrogates. True when every character went in as its one ASCII byte.
    bool Anexa(QStringView texto) {
        const qsizetype desde = bytes_.size();
        bytes_.resize(desde + texto.size());
        char* destino = bytes_.data() + desde;
        for (const QChar c : texto) {
            if (c.unicode() >= 0x80) {
                bytes_.truncate(desde);
                bytes_.append(runtime::ToCp1252(texto.toString()));
                for (char* b = bytes_.data() + desde; b != bytes_.data() + bytes_.size(); ++b)
                    if (EsControl(static_cast<unsigned char>(*b))) *b = ' ';
                return false;
            }
            *destino++ = EsControl(c.unicode()) ? ' ' : char(c.unicode());
        }
        return true;
    }
    // An amount as DosDecimales writes it, as a piece of a line; true as Anexa.
    bool Monto(runtime::Currency c) {
        const Cifras cifras(c);
        if (!cifras.desde || marca_.unicode() >= 0x80 || EsControl(marca_.unicode()))
            return Anexa(DosDecimales(c, marca_));
        const qsizetype desde = bytes_.size();
        bytes_.append(cifras.desde, cifras.size());
        bytes_[desde + cifras.marca] = char(marca_.unicode());
        return true;
    }
    // The line ArmaLineaImporte(texto, importe, ancho) makes. `escribe`
    // writes the text in pieces and tells whether all of it was ASCII: then
    // a character is a byte, and the text is fitted here; otherwise the
    // line is made of the text `entero` gives.
    template <class Escribe, class Entero>
    void LineaImporte(Escribe&& escribe, Entero&& entero, runtime::Currency importe, int ancho) {
        const qsizetype desde = bytes_.size();
        if (escribe()) {
            const qsizetype lugar = ancho - 9, n = bytes_.size() - desde;
            if (n > lugar) bytes_.truncate(desde + lugar);
            else bytes_.append(lugar - n, ' ');
            bytes_.append("$ ", 2);
            const qsizetype monto = bytes_.size();
            if (Monto(importe)) {
                const qsizetype largo = bytes_.size() - monto;
                if (largo < 7) bytes_.insert(monto, 7 - largo, ' ');
                FinLinea();
                return;
            }
        }
        bytes_.truncate(desde);
        Linea(ArmaLineaImporte(entero(), importe, ancho));
    }
    void Lineas(int n) {
        for (int i = 0; i < n; ++i) Linea();
    }
    // GS V 0: a full cut.
    void Corte() { bytes_.append(char(0x1D)).append(char(0x56)).append(char(0x00)); }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    const QChar marca_;  // the regional decimal mark
};

// The quantity still to prepare for the kitchen or the bar, or nothing when
// the line has no part there.
bool CantidadAPreparar(const ItemComanda& item, bool cocina, bool barra, runtime::Currency& cantidad) {
    cantidad = item.cantidad;
    if (!EsDeLaEstacion(item.talleDefault, cocina, barra)) return false;
    if (cocina) {
        cantidad = item.cantidad - item.cantidadPreparada;
        if (cantidad == runtime::Currency()) return false;
    }
    if (barra) {
        cantidad = item.cantidad - item.cantidadAFacturar;
        if (cantidad == runtime::Currency()) return false;
    }
    return true;
}

void Item(Ticket& t, const ItemComanda& item, runtime::Currency cantidad, bool preparacion, bool detalle) {
    if (detalle) t.Modo(kNormal, kIzquierda);
    if (preparacion) {
        // Pieces of the description counted in printed characters, broken
        // at a blank; a word wider than a piece is cut at the width.
        QStringView resto(item.descripcion);
        for (int pieza = 0; pieza < kPiezasDetalle && (pieza == 0 || !resto.isEmpty()); ++pieza) {
            qsizetype fin = 0;
            for (int n = 0; n < kAnchoDetalle && fin < resto.size(); ++n)
                fin += resto[fin].isHighSurrogate() && fin + 1 < resto.size() ? 2 : 1;
            qsizetype corte = fin;
            if (fin < resto.size() && !EsBlanco(resto[fin])) {
                qsizetype blanco = fin - 1;
                while (blanco > 0 && !EsBlanco(resto[blanco])) --blanco;
                if (blanco > 0) corte = blanco;
            }
            qsizetype sigue = corte;
            while (corte > 0 && EsBlanco(resto[corte - 1])) --corte;
            if (corte == 0) corte = sigue;  // blanks alone: as they are
            while (sigue < resto.size() && EsBlanco(resto[sigue])) ++sigue;
            if (pieza == 0) {
                t.Monto(cantidad);
                t.Anexa(u"  ");
            } else {
                t.Anexa(u"      ");
            }
            t.Linea(resto.left(corte));
            resto = resto.mid(sigue);
        }
        return;
    }
    const runtime::Currency total = (item.importe * cantidad).rounded(2);
    // "[cantidad X $ importe]", every piece written; true when all was ASCII.
    const auto precio = [&] {
        bool ascii = t.Anexa(u"[");
        ascii = t.Monto(cantidad) && ascii;
        ascii = t.Anexa(u" X $ ") && ascii;
        ascii = t.Monto(item.importe) && ascii;
        return t.Anexa(u"]") && ascii;
    };
    const auto textoPrecio = [&]() -> QString {
        const QChar marca = runtime::DecimalSeparator();
        return QLatin1Char('[') % DosDecimales(cantidad, marca) % QLatin1String(" X $ ") %
               DosDecimales(item.importe, marca) % QLatin1Char(']');
    };
    if (detalle) {
        precio();
        t.FinLinea();
        t.LineaImporte([&] { return t.Anexa(item.descripcion); }, [&] { return item.descripcion; }, total,
                       kAnchoImporte);
    } else {
        t.LineaImporte([&] { return precio() && t.Anexa(u" ") && t.Anexa(item.descripcion); },
                       [&] { return QString(textoPrecio() % QLatin1Char(' ') % item.descripcion); }, total,
                       kAnchoImporte);
    }
}

}  // namespace

bool EsDeLaEstacion(const QString& talleDefault, bool Cocina, bool Barra) {
    return (!Cocina || talleDefault.contains(QLatin1Char('C'), Qt::CaseInsensitive)) &&
           (!Barra || talleDefault.contains(QLatin1Char('B'), Qt::CaseInsensitive));
}

QString ArmaLineaImporte(const QString& texto, runtime::Currency importe, int ancho) {
    return quortex2::FixedWidth(texto, ancho - 9) % QLatin1String("$ ") %
           quortex2::FixedWidthRight(DosDecimales(importe, runtime::DecimalSeparator()), 7);
}

QByteArray ArmaTicketComanda(const ComprobanteComanda& c, const RegistroComandera& r, bool Cocina, bool Barra,
                             const QDateTime& ahora) {
    const bool preparacion = Cocina || Barra;
    Ticket t(c.items.size());
    if (RegistroComandera::Activo(r.MuestraEncabezado1)) {
        const QString propio = Trim(SinControles(FixedTrim(r.Encabezado1)));
        t.Modo(kDoble, kCentro);
        t.Linea(propio.isEmpty() ? c.empresa : propio);
    }
    if (RegistroComandera::Activo(r.MuestraEncabezado2)) {
        const QString propio = Trim(SinControles(FixedTrim(r.Encabezado2)));
        t.Modo(kNormal, kCentro);
        t.Linea(propio.isEmpty() ? c.calle + QLatin1Char(' ') + c.numero + QStringLiteral(" - ") + c.localidad
                                 : propio);
    }
    t.Modo(kNormal, kDerecha);
    t.Linea();
    t.Linea(Format(ahora, QStringLiteral("dd/mm/yy")) + QLatin1Char(' ') + Format(ahora, QStringLiteral("hh:mm")));
    t.Linea(QStringLiteral("MESA:") + Trim(SinControles(c.transporte)) + QStringLiteral("  Mozo:") +
            Trim(quortex2::FixedWidth(SinControles(c.mozo), 15)));
    if (RegistroComandera::Activo(r.MuestraComprobante)) {
        t.Modo(kNormal, kDerecha);
        t.Linea(c.tc + QLatin1Char(' ') + c.idComprobante);
    }
    if (RegistroComandera::Activo(r.MuestraCliente)) {
        t.Modo(kNormal, kIzquierda);
        t.Linea(Trim(SinControles(c.cliente)));
        t.Lineas(2);
    }
    const bool detalle = RegistroComandera::Activo(r.DetalleItems);
    for (const ItemComanda& item : c.items) {
        runtime::Currency cantidad;
        if (CantidadAPreparar(item, Cocina, Barra, cantidad)) Item(t, item, cantidad, preparacion, detalle);
    }
    t.Lineas(2);
    t.Modo(kDoble, kDerecha);
    t.Linea(preparacion ? QString()
                        : QStringLiteral("TOTAL $") +
                              quortex2::FixedWidthRight(DosDecimales(c.importe, runtime::DecimalSeparator()), 9));
    t.Linea();
    if (Cocina) t.Linea(QStringLiteral("** COCINA **"));
    if (Barra) t.Linea(QStringLiteral("** BARRA **"));
    t.Lineas(2);
    if (RegistroComandera::Activo(r.MuestraPie) && !preparacion) {
        t.Modo(kNormal, kCentro);
        t.Linea(Trim(SinControles(FixedTrim(r.Pie))));
    }
    t.Lineas(3);
    t.Corte();
    return t.bytes();
}
