// The report filter rows and the selection formula built from them. Two
// properties.
//
// On the input as text: rows separated by 0x01; a row's parts, separated
// by 0x02, are Desde, Hasta, the field's name, a type character, a trim
// character and Operador. The type character's code modulo 8 picks 7, 20,
// 2, 6, 5, 4, 129 or 0 ("0".."7" in that order); the trim character's, 0
// or 1. The field becomes "{name}" of name characters only, as report
// definitions write it; every other value is as typed. A formula built
// without a message parses in the report engine; a refusal leaves the
// formula as it was.
//
// On the input as choices: one or two rows (text, integer, decimal or date)
// with values that are readable or not, and a table of field values. The
// filter is refused exactly when a value is unreadable or a range is
// reversed; otherwise its formula keeps exactly the rows the harness's own
// reading of the rows keeps: a range by the database's text order (case
// and trailing blanks ignored, accents after their letter), numbers and
// dates by value, a value with "*" as a LIKE pattern ("*" any run, "?" one
// character, without regard to case, the value without its blanks on
// either side, the pattern without those on its right), two patterns as
// either one, and Null as SQL has it.
#include "fuzz_support.h"
#include "platform/report/formula.h"
#include "shortage_report/filtro_rango.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QVector>
#include <optional>

namespace {

QString Parte(const QStringList& partes, int i) { return i < partes.size() ? partes[i] : QString(); }

QString CampoDe(const QString& nombre) {
    QString limpio;
    for (QChar c : nombre)
        if (c.isLetterOrNumber() || c == u'_' || c == u'.') limpio += c;
    return u'{' + (limpio.isEmpty() ? QStringLiteral("X.c") : limpio) + u'}';
}

std::int16_t TipoDe(const QString& c) {
    static const std::int16_t tipos[] = {7, 20, 2, 6, 5, 4, 129, 0};
    return c.isEmpty() ? 129 : tipos[c[0].unicode() % 8];
}

void AsText(const QString& texto) {
    QList<FiltroRango> filtros;
    for (const QString& fila : texto.split(QChar(1))) {
        const QStringList partes = fila.split(QChar(2));
        FiltroRango f;
        f.Desde = Parte(partes, 0);
        f.Hasta = Parte(partes, 1);
        f.Campo = CampoDe(Parte(partes, 2));
        f.Tipo = TipoDe(Parte(partes, 3));
        f.SinRecorte = Parte(partes, 4).isEmpty() ? 0 : Parte(partes, 4)[0].unicode() % 2;
        f.Operador = Parte(partes, 5);
        filtros << f;
    }
    const QString antes = QStringLiteral("\u0001sin cambio");
    QString formula = antes, mensaje;
    ArmaFormulaFiltro(filtros, formula, &mensaje);
    if (!mensaje.isEmpty()) {
        if (formula != antes) fuzz::Broken("a refused filter changed the formula", texto, formula);
        return;
    }
    try {
        const report::SelectionFormula f = report::SelectionFormula::Parse(formula);
        (void)f.Matches({});
    } catch (const runtime::Error& e) {
        fuzz::Broken("the filter's formula does not parse", texto, formula + QStringLiteral("  <- ") + e.Description);
    }
}

// --- the harness's own reading ------------------------------------------------------

QString SinBlancosFinales(QString s) {
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}
QString SinBlancos(const QString& s) {
    QString r = SinBlancosFinales(s);
    while (r.startsWith(u' ')) r.remove(0, 1);
    return r;
}

// The database's text order: trailing blanks ignored; letters first by
// their base letter without regard to case, then accent and case.
int Orden(const QString& a, const QString& b) {
    const auto base = [](const QString& s) {
        QString out;
        for (QChar c : SinBlancosFinales(s).normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing) out += c;
        return out.toCaseFolded();
    };
    int r = base(a).compare(base(b));
    if (r == 0) r = SinBlancosFinales(a).toCaseFolded().compare(SinBlancosFinales(b).toCaseFolded());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool Parecido(const QString& valor, const QString& patron) {
    QString re;
    for (QChar c : SinBlancosFinales(patron).toCaseFolded()) {
        if (c == u'*') re += QStringLiteral(".*");
        else if (c == u'?') re += u'.';
        else re += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression x(QRegularExpression::anchoredPattern(re),
                               QRegularExpression::DotMatchesEverythingOption);
    return x.match(SinBlancos(valor).toCaseFolded()).hasMatch();
}

// A value offered for a row: as typed, and what it stands for (nothing:
// unreadable for that row's type).
struct Valor {
    const char* texto;
    std::optional<double> numero;  // integers and decimals
};

enum class Clase { Texto, Entero, Decimal, Fecha };

struct Fila {
    FiltroRango f;
    Clase clase;
    std::optional<double> desde, hasta;  // numbers; dates as Julian days
    bool desdeLegible = true, hastaLegible = true;
};

// Characters whose order, case and blanks the database's comparison
// decides, the wildcards and the apostrophe.
const char* const kLetras[] = {"a", "A", "á", "Á", "b", "B", "o", "Ñ", "ñ", "n", "N", "É", "e", "z", "Z",
                               " ", " ", "*", "*", "?", "'", "0", "1", "9", "-", "{"};

QString Texto(fuzz::Choices& c, int largoMaximo) {
    QString s;
    for (int k = c.Pick(largoMaximo + 1); k > 0; --k) s += QString::fromUtf8(c.From(kLetras));
    return s;
}

bool Comodin(const QString& v) { return v.contains(u'*'); }
bool Blanco(const QString& v) { return SinBlancos(v).isEmpty(); }

Fila ArmaFila(fuzz::Choices& c, const QString& campo) {
    Fila r;
    r.f.Campo = campo;
    r.f.Operador = c.Pick(2) ? QStringLiteral("AND") : QStringLiteral(" or ");
    switch (c.Pick(4)) {
    case 0:
        r.clase = Clase::Texto;
        r.f.Tipo = 129;
        r.f.SinRecorte = c.Pick(2) ? 0 : -1;
        r.f.Desde = Texto(c, 4);
        r.f.Hasta = Texto(c, 4);
        return r;
    case 1: {
        static const std::int16_t tipos[] = {20, 2, 6};
        r.clase = Clase::Entero;
        r.f.Tipo = c.From(tipos);
        const bool corto = r.f.Tipo != 20;
        // {text, 32-bit reading}; 16-bit types read only what fits.
        static const Valor valores[] = {
            {"", 0}, {"  ", 0}, {"5", 5}, {"-3", -3}, {" 7 ", 7}, {"0", 0}, {"12", 12}, {"32767", 32767},
            {"32768", 32768}, {"-32768", -32768}, {"2147483647", 2147483647.0}, {"2147483648", std::nullopt},
            {"1.5", std::nullopt}, {"abc", std::nullopt}, {"+5", std::nullopt}, {"\u0663", std::nullopt},
            {"1*", 0}, {"*", 0}, {"*2", 0}, {"1?", std::nullopt}};
        for (auto [texto, numero, legible] :
             {std::tuple{&r.f.Desde, &r.desde, &r.desdeLegible}, std::tuple{&r.f.Hasta, &r.hasta, &r.hastaLegible}}) {
            const Valor& v = c.From(valores);
            *texto = QString::fromUtf8(v.texto);
            if (Blanco(*texto) || Comodin(*texto)) continue;
            *legible = v.numero && !(corto && (*v.numero > 32767 || *v.numero < -32768));
            if (*legible) *numero = v.numero;
        }
        return r;
    }
    case 2: {
        static const std::int16_t tipos[] = {4, 5};
        r.clase = Clase::Decimal;
        r.f.Tipo = c.From(tipos);
        static const Valor valores[] = {
            {"", 0}, {"2,5", 2.5}, {"2.25", 2.25}, {".5", 0.5}, {",5", 0.5}, {"-1,5", -1.5}, {"3", 3},
            {" 1. ", 1}, {"0", 0}, {"1,2,3", std::nullopt}, {"1e3", std::nullopt}, {"abc", std::nullopt},
            {"-", std::nullopt}, {"2*", 0}, {"*", 0}};
        for (auto [texto, numero, legible] :
             {std::tuple{&r.f.Desde, &r.desde, &r.desdeLegible}, std::tuple{&r.f.Hasta, &r.hasta, &r.hastaLegible}}) {
            const Valor& v = c.From(valores);
            *texto = QString::fromUtf8(v.texto);
            if (Blanco(*texto)) continue;
            // A pattern is a LIKE on type 4; type 5 compares numbers only.
            if (Comodin(*texto) && r.f.Tipo == 4) continue;
            *legible = v.numero && !Comodin(*texto);
            if (*legible) *numero = v.numero;
        }
        return r;
    }
    default: {
        r.clase = Clase::Fecha;
        r.f.Tipo = 7;
        // {text, day of June 2021; 0 unreadable}
        static const struct {
            const char* texto;
            int dia;
        } fechas[] = {{"", -1},           {"15/06/2021", 15}, {"1/6/21", 1},    {"30/06/2021", 30},
                      {"01/07/2021", 31}, {" 20/06/2021 ", 20}, {"31/02/2021", 0}, {"hoy", 0},
                      {"10/06/2021", 10}};
        for (auto [texto, numero, legible] :
             {std::tuple{&r.f.Desde, &r.desde, &r.desdeLegible}, std::tuple{&r.f.Hasta, &r.hasta, &r.hastaLegible}}) {
            const auto& v = c.From(fechas);
            *texto = QString::fromUtf8(v.texto);
            if (v.dia < 0) continue;
            *legible = v.dia > 0;
            if (*legible) *numero = v.dia;
        }
        return r;
    }
    }
}

// What the harness expects of a row: refused, or its clause's truth on a
// field value (nothing: unknown; the row gives no clause: `vacia`).
bool Rechazada(const Fila& r) {
    if (!r.desdeLegible || !r.hastaLegible) return true;
    if (r.clase == Clase::Texto)
        return !Comodin(r.f.Desde) && !Comodin(r.f.Hasta) && !Blanco(r.f.Desde) && !Blanco(r.f.Hasta) &&
               Orden(r.f.Desde, r.f.Hasta) > 0;
    return r.desde && r.hasta && *r.desde > *r.hasta;
}

bool Vacia(const Fila& r) {
    return Blanco(r.f.Desde) && Blanco(r.f.Hasta) && !Comodin(r.f.Desde) && !Comodin(r.f.Hasta);
}

std::optional<bool> Verdad(const Fila& r, const QVariant& celda) {
    if (!celda.isValid()) return std::nullopt;
    const QString d = r.f.Desde, h = r.f.Hasta;
    if (r.clase == Clase::Fecha) {
        const double dia = celda.toDateTime().date().toJulianDay() - QDate(2021, 5, 31).toJulianDay();
        return (!r.desde || dia >= *r.desde) && (!r.hasta || dia <= *r.hasta);
    }
    // The field as the formula reads it, and as the text LIKE matches.
    QString texto;
    double numero = 0;
    if (r.clase == Clase::Texto) {
        texto = r.f.SinRecorte == 0 ? SinBlancos(celda.toString()) : celda.toString();
    } else {
        numero = celda.toDouble();
        texto = QString::number(numero, 'g', 15);
    }
    const auto desde = [&] {
        if (r.clase == Clase::Texto) return Orden(texto, d) >= 0;
        return numero >= *r.desde;
    };
    const auto hasta = [&] {
        if (r.clase == Clase::Texto) return Orden(texto, h) <= 0;
        return numero <= *r.hasta;
    };
    const bool dBound = !Blanco(d), hBound = !Blanco(h);
    const bool dPatron = Comodin(d) && r.f.Tipo != 5, hPatron = Comodin(h) && r.f.Tipo != 5;
    if (dPatron && hPatron) return Parecido(texto, d) || Parecido(texto, h);
    if (dPatron) return Parecido(texto, d) && (!hBound || hasta());
    if (hPatron) return (!dBound || desde()) && Parecido(texto, h);
    return (!dBound || desde()) && (!hBound || hasta());
}

std::optional<bool> Y(std::optional<bool> a, std::optional<bool> b) {
    if ((a && !*a) || (b && !*b)) return false;
    if (!a || !b) return std::nullopt;
    return true;
}
std::optional<bool> O(std::optional<bool> a, std::optional<bool> b) {
    if ((a && *a) || (b && *b)) return true;
    if (!a || !b) return std::nullopt;
    return false;
}

QString Describe(const QList<Fila>& filas) {
    QStringList s;
    for (const Fila& r : filas)
        s << QStringLiteral("[%1] tipo %2 recorte %3 «%4» .. «%5» %6")
                 .arg(r.f.Campo)
                 .arg(r.f.Tipo)
                 .arg(r.f.SinRecorte)
                 .arg(r.f.Desde, r.f.Hasta, r.f.Operador);
    return s.join(QStringLiteral(" | "));
}

void AsChoices(const uint8_t* data, size_t size) {
    fuzz::Choices c(data, size);
    QList<Fila> filas{ArmaFila(c, QStringLiteral("{X.c}"))};
    if (c.Pick(2)) filas << ArmaFila(c, QStringLiteral("{Y.d}"));
    // Eight rows of the two fields, each of the kind its filter row reads.
    QList<QVector<QVariant>> tabla;
    for (int n = 0; n < 8; ++n) {
        QVector<QVariant> fila;
        for (const Fila& r : filas) {
            QVariant v;
            if (c.Pick(6) != 0) {
                switch (r.clase) {
                case Clase::Texto: v = Texto(c, 5); break;
                case Clase::Entero: v = c.Pick(50) - 10; break;
                case Clase::Decimal: v = (c.Pick(40) - 10) / 4.0; break;
                case Clase::Fecha:
                    v = QDateTime(QDate(2021, 5, 30).addDays(c.Pick(34)), c.Pick(2) ? QTime(23, 59) : QTime(0, 0));
                    break;
                }
            }
            fila << v;
        }
        tabla << fila;
    }

    QList<FiltroRango> filtros;
    for (const Fila& r : filas) filtros << r.f;
    const QString antes = QStringLiteral("{Z.z} = 'antes'");
    QString formula = antes, mensaje;
    ArmaFormulaFiltro(filtros, formula, &mensaje);
    // Rows are checked in order and the first refusal ends the call.
    bool rechazo = false;
    for (const Fila& r : filas) rechazo = rechazo || Rechazada(r);
    if (rechazo != !mensaje.isEmpty())
        fuzz::Broken(rechazo ? "an unreadable value or a reversed range was accepted"
                             : "a readable range in order was refused",
                     Describe(filas), mensaje.isEmpty() ? formula : mensaje);
    if (rechazo) {
        if (formula != antes) fuzz::Broken("a refused filter changed the formula", Describe(filas), formula);
        return;
    }

    report::SelectionFormula f;
    try {
        f = report::SelectionFormula::Parse(formula);
        f.Bind([](const QString& key) { return key == u"x.c" ? 0 : key == u"y.d" ? 1 : -1; }, QStringLiteral("fuzz"));
    } catch (const runtime::Error& e) {
        fuzz::Broken("the filter's formula does not parse", Describe(filas), formula + QStringLiteral("  <- ") + e.Description);
    }
    for (const QVector<QVariant>& fila : tabla) {
        // The clauses joined by the operator of the row that adds each; the
        // first one's is not read. No clause at all keeps every row.
        std::optional<bool> esperado;
        bool alguna = false;
        for (int k = 0; k < filas.size(); ++k) {
            if (Vacia(filas[k])) continue;
            const auto v = Verdad(filas[k], fila[k]);
            if (!alguna) esperado = v;
            else if (filas[k].f.Operador.trimmed().compare(QLatin1String("or"), Qt::CaseInsensitive) == 0)
                esperado = O(esperado, v);
            else
                esperado = Y(esperado, v);
            alguna = true;
        }
        const bool quiere = !alguna || esperado.value_or(false);
        if (f.Matches(fila) != quiere) {
            QStringList celdas;
            for (const QVariant& v : fila) celdas << (v.isValid() ? u'«' + v.toString() + u'»' : QStringLiteral("Null"));
            fuzz::Broken("the filter's formula keeps another set of rows", Describe(filas),
                         formula + QStringLiteral("\nrow: ") + celdas.join(QStringLiteral(", ")) +
                             QStringLiteral(" expected %1").arg(quiere));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AsText(fuzz::Text(data, size));
    AsChoices(data, size);
    return 0;
}
