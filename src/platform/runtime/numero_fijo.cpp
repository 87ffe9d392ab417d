// Digit-only numbers and the tax authority's code tables.
#include "numero_fijo.h"

#include "platform/runtime/error.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <cmath>
#include <cstdlib>

namespace {

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The whole digits of the text (blanks and the regional group mark
// skipped, a sign, digits), without leading zeros. For numbers a double
// cannot hold to the unit.
QString DigitosEnteros(const QString& texto, bool* negativo) {
    QString digitos;
    bool signo = false;
    for (QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            continue;
        if (!signo && digitos.isEmpty() && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            *negativo = c == QLatin1Char('-');
            signo = true;
            continue;
        }
        if (c == runtime::GroupSeparator() && !digitos.isEmpty()) continue;
        if (!EsDigito(c)) break;
        signo = true;
        if (!digitos.isEmpty() || c != QLatin1Char('0')) digitos += c;
    }
    return digitos;
}

// The whole part: its number rounded halves away from zero, at least
// `enteros` digits, "-" in front of the zeros of a negative. Read as a
// typed number ("1.234" is 1234 under es-AR); a text that is not one
// whole, as runtime::Val reads its leading number.
QString EnteroFijo(const QString& texto, int enteros) {
    bool negativo = false;
    QString digitos;
    bool leido = false;
    try {
        bool numero = false;
        double v = runtime::ParseNumber(texto, &numero);
        v = std::round(numero ? v : runtime::Val(texto));
        if (std::fabs(v) < 1e15) {
            const long long n = static_cast<long long>(v);
            negativo = n < 0;
            digitos = QString::number(std::llabs(n));
            leido = true;
        }
    } catch (const runtime::Error&) {
        // too large for a double: the digits themselves below
    }
    if (!leido) {
        digitos = DigitosEnteros(texto, &negativo);
        if (digitos.isEmpty()) digitos = QStringLiteral("0");
    }
    if (digitos == QLatin1String("0")) negativo = false;
    return (negativo ? QStringLiteral("-") : QString()) +
           digitos.rightJustified(qMax(enteros, 0), QLatin1Char('0'));
}

}  // namespace

QString FormatoNumeroFijo(const QString& texto, int enteros, int decimales) {
    decimales = qMax(decimales, 0);
    const qsizetype p = texto.indexOf(runtime::DecimalSeparator());
    if (p < 0) return EnteroFijo(texto, enteros) + QString(decimales, QLatin1Char('0'));
    // The decimals are the digits after the mark, blanks skipped, up to the
    // first other character: the field takes digits only.
    QString fraccion;
    for (QChar c : texto.mid(p + 1)) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        if (!EsDigito(c)) break;
        fraccion += c;
    }
    if (fraccion.size() < decimales) fraccion += QString(decimales - fraccion.size(), QLatin1Char('0'));
    else fraccion.truncate(decimales);
    return EnteroFijo(texto.left(p), enteros) + fraccion;
}

int CodigoTipoComprobante(const QString& tc, const QString& letra, bool fce) {
    const QString tipo = runtime::Trim(tc).toUpper();
    static const QString kLetras[] = {"A", "B", "C", "M", "E"};
    static const int kCodigos[3][5] = {
        {1, 6, 11, 51, 19},   // FC
        {2, 7, 12, 52, 20},   // ND
        {3, 8, 13, 53, 21},   // NC
    };
    int fila = -1;
    if (tipo == QLatin1String("FC") || tipo == QLatin1String("FCE")) fila = 0;
    else if (tipo == QLatin1String("ND")) fila = 1;
    else if (tipo == QLatin1String("NC")) fila = 2;
    if (fila < 0) return 0;
    const QString l = runtime::Trim(letra).toUpper();
    int columna = -1;
    for (int i = 0; i < 5; ++i)
        if (l == kLetras[i]) columna = i;
    if (columna < 0) return 0;
    if (fce || tipo == QLatin1String("FCE"))
        return columna <= 2 ? 201 + 5 * columna + fila : 0;  // A 201.., B 206.., C 211..
    return kCodigos[fila][columna];
}

int CodigoTipoDocumento(const QString& tipo) {
    struct Documento { const char* nombre; int codigo; };
    static const Documento kDocumentos[] = {
        {"CUIT", 80}, {"CUIL", 86}, {"CDI", 87}, {"LE", 89}, {"LC", 90},
        {"PASAPORTE", 94}, {"DNI", 96}, {"", 99},
    };
    const QString t = runtime::Trim(tipo).toUpper();
    bool esNumero = !t.isEmpty();
    for (QChar c : t) esNumero = esNumero && EsDigito(c);
    for (const Documento& d : kDocumentos) {
        if (t == QLatin1String(d.nombre)) return d.codigo;
        if (esNumero && t.toInt() == d.codigo) return d.codigo;
    }
    return 0;
}
