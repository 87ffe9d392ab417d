#include "filtro_rango.h"

#include "data_access/sql_literals.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

using runtime::Trim;

namespace {

// A failed check: the message that ends the call.
struct Rechazo {
    QString mensaje;
};

bool EsBlanco(const QString& v) { return Trim(v).isEmpty(); }

// Without NUL characters, then trimmed.
QString Limpio(const QString& v) { return Trim(quortex2::Replace(v, QString(QChar(0)))); }

bool TieneComodin(const QString& v) { return v.contains(QLatin1Char('*')); }

bool EsEntero(std::int16_t tipo) { return tipo == 20 || tipo == 2 || tipo == 6; }
bool EsDecimal(std::int16_t tipo) { return tipo == 5 || tipo == 4; }

// The number a number row's value stands for, when it is one of its type:
// integers (16-bit for 2 and 6, 32-bit for 20) in plain digits, decimals
// with "," or "." as the one decimal mark. Anything else has no number.
std::optional<double> NumeroDeTipo(const QString& valor, std::int16_t tipo) {
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    const QString v = Trim(valor);
    if (EsEntero(tipo)) {
        if (!entero.match(v).hasMatch()) return std::nullopt;
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        const qlonglong limite = tipo == 20 ? std::numeric_limits<std::int32_t>::max()
                                            : std::numeric_limits<std::int16_t>::max();
        if (!ok || n > limite || n < -limite - 1) return std::nullopt;
        return double(n);
    }
    if (!decimal.match(v).hasMatch()) return std::nullopt;
    bool ok = false;
    const double d = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    if (tipo == 4 && std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return d;
}

// A decimal row's value as the formula reads a number: "." as the mark.
QString NumeroEnFormula(const QString& valor, std::int16_t tipo) {
    return EsDecimal(tipo) ? QString(valor).replace(QLatin1Char(','), QLatin1Char('.')) : valor;
}

void CompruebaFechas(const FiltroRango& f) {
    const QString desde = Limpio(f.Desde), hasta = Limpio(f.Hasta);
    const Rechazo incorrecta{QStringLiteral("Fecha Desde Incorrecta , Campo : ") + f.Campo};
    if (!desde.isEmpty() && !runtime::IsDate(desde)) throw incorrecta;
    if (!hasta.isEmpty() && !runtime::IsDate(hasta)) throw incorrecta;
    if (!desde.isEmpty() && !hasta.isEmpty() && runtime::ParseDate(hasta) < runtime::ParseDate(desde))
        throw Rechazo{QStringLiteral("Fecha Desde Mayor que Hasta , Campo : ") + f.Campo};
}

// A blank value is no bound. A wildcard value is a LIKE pattern, not a
// number, except on a row of type 5, whose field is compared as a number only.
void CompruebaNumeros(const FiltroRango& f) {
    std::optional<double> desde, hasta;
    for (auto [valor, numero] : {std::pair{&f.Desde, &desde}, std::pair{&f.Hasta, &hasta}}) {
        if (EsBlanco(*valor) || (TieneComodin(*valor) && f.Tipo != 5)) continue;
        *numero = NumeroDeTipo(*valor, f.Tipo);
        if (!*numero) throw Rechazo{QStringLiteral("Valor Incorrecto , Campo : ") + f.Campo};
    }
    if (desde && hasta && *desde > *hasta)
        throw Rechazo{QStringLiteral("Desde Mayor que Hasta, Campo : ") + f.Campo};
}

// The values in order as the formula compares them: as typed, by the
// database's text comparison (case and trailing blanks ignored, accents
// after the letter), so a range is refused exactly when it holds nothing.
// A pattern is no bound (as in number rows): two patterns select either
// one, and a pattern with a value is no range to put in order.
void CompruebaTextos(const FiltroRango& f) {
    if (EsBlanco(f.Desde) || EsBlanco(f.Hasta) || TieneComodin(f.Desde) || TieneComodin(f.Hasta)) return;
    const QByteArray desde = f.Desde.toUtf8(), hasta = f.Hasta.toUtf8();
    if (ado::CompareSqlServerText(desde.constData(), int(desde.size()), hasta.constData(), int(hasta.size())) > 0)
        throw Rechazo{QStringLiteral("Desde Mayor que Hasta, Campo : ") + f.Campo};
}

// A value of NUL characters alone was checked as blank, so it gives no bound.
QString ClausulaFechas(const FiltroRango& f) {
    QString c;
    if (!Limpio(f.Desde).isEmpty()) c = f.Campo + QStringLiteral(" >= ") + quortex2::DateTerm(Limpio(f.Desde)) + u' ';
    if (!Limpio(f.Hasta).isEmpty()) {
        if (!Trim(c).isEmpty()) c += QStringLiteral(" AND ");
        c += f.Campo + QStringLiteral(" <= ") + quortex2::DateTerm(Limpio(f.Hasta)) + u' ';
    }
    return c;
}

// Text and number rows: ranges, LIKE patterns, or one of each.
QString ClausulaRango(const FiltroRango& f) {
    const bool texto = !EsEntero(f.Tipo) && !EsDecimal(f.Tipo);
    QString campo = f.Campo;
    if (f.Tipo == 5) campo = QStringLiteral("tonumber(") + f.Campo + u')';
    else if (texto && f.SinRecorte == 0) campo = QStringLiteral("TrimLeft(TrimRight(") + f.Campo + QStringLiteral("))");
    const auto valor = [&](const QString& v) {
        return texto ? data_access::LiteralTexto(v) : NumeroEnFormula(v, f.Tipo);
    };
    // Quoted with its apostrophes doubled, so a value cannot end the quoted text.
    const auto patron = [&](const QString& v) {
        return campo + QStringLiteral(" LIKE ") + data_access::LiteralTexto(v) + u' ';
    };

    QString c;
    const bool desdeComodin = TieneComodin(f.Desde);
    if (desdeComodin) c = QStringLiteral(" (") + patron(f.Desde);
    else if (!EsBlanco(f.Desde)) c = campo + QStringLiteral(" >= ") + valor(f.Desde) + u' ';
    if (TieneComodin(f.Hasta)) {
        if (!Trim(c).isEmpty()) c += desdeComodin ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        c += patron(f.Hasta);
    } else if (!EsBlanco(f.Hasta)) {
        if (!Trim(c).isEmpty()) c += QStringLiteral(" AND ");
        c += campo + QStringLiteral(" <= ") + valor(f.Hasta) + u' ';
    }
    if (desdeComodin) c += u')';
    return c;
}

}  // namespace

void ArmaFormulaFiltro(const QList<FiltroRango>& Filtros, QString& Formula, QString* MensajeError) {
    try {
        QString formula;
        int clausulas = 0;
        for (const FiltroRango& f : Filtros) {
            QString op = Trim(f.Operador);
            if (op.isEmpty()) op = QStringLiteral("AND");
            if (op.compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 &&
                op.compare(QLatin1String("OR"), Qt::CaseInsensitive) != 0)
                throw Rechazo{QStringLiteral("Operador logico incorrecto")};

            if (f.Tipo == 7) CompruebaFechas(f);
            else if (EsEntero(f.Tipo) || EsDecimal(f.Tipo)) CompruebaNumeros(f);
            else CompruebaTextos(f);

            const QString clausula = f.Tipo == 7 ? ClausulaFechas(f) : ClausulaRango(f);
            if (Trim(clausula).isEmpty()) continue;
            formula = clausulas++ == 0 ? clausula : formula + u' ' + op + u' ' + clausula;
        }
        Formula = formula;
    } catch (const Rechazo& r) {
        if (MensajeError) *MensajeError = r.mensaje;
    }
}
