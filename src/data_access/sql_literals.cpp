// SQL literals, ADO type classes, recordset closing and the provider names
// of DB_Dll.
#include "sql_literals.h"

#include "db_dll.h"
#include "error_log.h"
#include "platform/ado/connection_string.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/currency.h"
#include "platform/runtime/steps.h"
#include "platform/runtime/vb.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <initializer_list>

namespace data_access {

namespace {

QString Numero(const QVariant& v) {
    if (v.userType() == qMetaTypeId<runtime::Currency>()) return v.value<runtime::Currency>().toString();
    double d = 0;
    if (!runtime::NumberOf(v, &d)) return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(d, 'g', 15);
    return QString::number(v.toLongLong());
}

QString Fecha(const QVariant& v, FormaFecha forma) {
    QDateTime dt;
    if (v.typeId() == QMetaType::QDate)
        dt = QDateTime(v.toDate(), QTime(0, 0));
    else
        dt = v.toDateTime();
    return dt.toString(forma == FormaFecha::Iso ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                : QStringLiteral("yyyyMMdd HH:mm:ss"));
}

}  // namespace

QString LiteralSQL(const QVariant& valor, const QString& tipo, FormaFecha forma) {
    const bool nulo = runtime::IsNull(valor);
    if (tipo == QLatin1String("@")) {
        if (nulo) return QStringLiteral("0");
        QString n = Numero(valor);
        if (n.isEmpty() || valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
            n = quortex2::TextToCurrency(n.isEmpty() ? quortex2::NullToText(valor) : n).toString();
        return n;
    }
    if (nulo) return QStringLiteral("NULL");
    QString texto;
    const int t = valor.typeId();
    if (t == QMetaType::QDate || t == QMetaType::QDateTime)
        texto = Fecha(valor, forma);
    else if (t == QMetaType::QTime)
        texto = valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    else if (t == QMetaType::Bool)
        texto = valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    else if (!(texto = Numero(valor)).isEmpty())
        ;
    else
        texto = valor.toString();
    if (tipo == QLatin1String("'"))
        return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) +
               QLatin1Char('\'');
    return texto;
}

}  // namespace data_access

namespace {

// The type number carried by the value, whatever variant type carries it;
// -1 when it is no number.
int NumeroTipo(const QVariant& q) {
    if (runtime::IsNull(q)) return -1;
    bool ok = false;
    const int n = q.toString().trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool EnClase(const QVariant& q, std::initializer_list<int> tipos) {
    const int n = NumeroTipo(q);
    for (int t : tipos)
        if (t == n) return true;
    return false;
}

}  // namespace

bool DB_Dll::adodate(const QVariant& Qtype) {
    return EnClase(Qtype, {ado::adDate, ado::adDBDate, 137, ado::adDBTime, ado::adDBTimeStamp, 64});
}

bool DB_Dll::ADOText(const QVariant& Qtype) {
    return EnClase(Qtype, {ado::adBSTR, ado::adLongVarChar, ado::adLongVarWChar, ado::adVarChar,
                           ado::adVarWChar, ado::adWChar, ado::adChar});
}

bool DB_Dll::ADONumeric(const QVariant& Qtype) {
    return EnClase(Qtype, {ado::adBigInt, ado::adDecimal, ado::adDouble, ado::adInteger,
                           ado::adNumeric, ado::adSingle, ado::adSmallInt, ado::adTinyInt, 21, 19,
                           18, 17});
}

bool DB_Dll::ADOCurrency(const QVariant& Qtype) { return EnClase(Qtype, {ado::adCurrency}); }

bool DB_Dll::ADOBoolean(const QVariant& Qtype) { return EnClase(Qtype, {ado::adBoolean}); }

QString DB_Dll::ADOComilla(const QVariant& Qtype) {
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

QString DB_Dll::pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
QString DB_Dll::pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
QString DB_Dll::pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }

QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo) const {
    const int t = Valor.typeId();
    const bool fecha = t == QMetaType::QDate || t == QMetaType::QDateTime;
    return data_access::LiteralSQL(Valor, Tipo,
                                   fecha && FechasSqlServer() ? data_access::FormaFecha::SqlServer
                                                              : data_access::FormaFecha::Iso);
}

// True when dates go to a SQL Server through ODBC; the embedded engine (and
// Oracle, whose rewrite reads ISO dates) take the ISO form.
bool DB_Dll::FechasSqlServer() const {
    const QString cadena = gConnString.isEmpty() ? gCnn->ConnectionString : gConnString;
    try {
        const ado::ConnectionTarget target = ado::ResolveConnectionString(cadena);
        return target.engine == ado::ConnectionTarget::Engine::Odbc && !target.oracle;
    } catch (const runtime::Error&) {
        return false;
    }
}

void DB_Dll::CierraRecordset(const std::shared_ptr<ado::Recordset>& LrcsTemp) {
    if (!LrcsTemp) return;
    // A recordset in the middle of an edit: the edit is dropped and the
    // recordset closed, silently.
    auto cancelaYCierra = [&] {
        runtime::Steps silencio(runtime::OnError::SkipSilently);
        silencio([&] { LrcsTemp->CancelUpdate(); });
        silencio([&] {
            if (LrcsTemp->State() != ado::adStateClosed) LrcsTemp->Close();
        });
    };
    runtime::Steps steps([&](const runtime::Error& e) -> int {
        if (e.Number == runtime::err::adErrOperationCancelled) {
            cancelaYCierra();
            return 0;
        }
        return TratamientoErrores(e, data_access::kEstiloErrorPorDefecto, QStringLiteral("CierraRecordset"));
    });
    steps([&] {
        if (LrcsTemp->State() == ado::adStateClosed) return;
        if (LrcsTemp->EditMode() != ado::adEditNone)
            cancelaYCierra();
        else
            LrcsTemp->Close();
    });
}
