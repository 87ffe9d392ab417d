// The receipt tests' fixture: the main object open on a fresh embedded
// database (db/schema.sql), workstation key "PC1|JUAN", two decimals and
// es_AR regional rules, and helpers to seed accounts, applications and
// entry lines and to read the user's print rows back.
#pragma once

#include "data_access/settings_fixture.h"
#include "data_access/settings_record.h"
#include "platform/quortex2/quortex2.h"
#include "platform/runtime/operator.h"
#include "support/regional_guard.h"

#include <QMap>
#include <QVariant>
#include <ostream>

// Texts in failure messages as text, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace recibo_test {

using Fila = QMap<QString, QVariant>;

// The receipt most tests print: CB 0001-00000045-X.
inline const QString kRecibo = QStringLiteral("000100000045X");

class ReciboTest : public data_access_test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        motor = &Principal();
        ClavePuesto = QStringLiteral("PC1|JUAN");
        Configuracion.CantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override {
        ClavePuesto.clear();
        SettingsTest::TearDown();
    }

    // An account of the chart: code, description, payment medium, view kind.
    void Cuenta(const QString& codigo, const QString& descripcion, const QVariant& medio,
                const QVariant& tipoVista = QVariant(), const QVariant& opcional = QVariant()) {
        base.exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, MedioDePago, "
                                 "TipoVista) VALUES (%1, %2, %3, %4, %5)")
                      .arg(Literal(codigo), Literal(opcional), Literal(descripcion), Literal(medio),
                           Literal(tipoVista)));
    }

    // An application shown under the receipt tcPrint/idPrint: applying
    // voucher tc/id, origin type and number (13 characters), account, amount.
    void Aplicacion(const QString& tcPrint, const QString& idPrint, const QString& tc, const QString& id,
                    const QString& tcOrigen, const QString& idOrigen, const QString& cuenta,
                    const QString& importe) {
        base.exec(QStringLiteral("INSERT INTO MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT, TC, IDCOMPROBANTE, "
                                 "TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                                 "LETRA_ORIGEN, CUENTA, IMPORTE) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, "
                                 "%10, %11)")
                      .arg(Literal(quortex2::PadCode(tcPrint, 4)), Literal(idPrint),
                           Literal(quortex2::PadCode(tc, 4)), Literal(id), Literal(quortex2::PadCode(tcOrigen, 4)),
                           Literal(idOrigen), Literal(idOrigen.mid(0, 4)), Literal(idOrigen.mid(4, 8)),
                           Literal(idOrigen.mid(12, 1)), Literal(cuenta), importe));
    }

    // An entry line of voucher tc/id (13 characters): account, amount and
    // further columns with their literals ("Detalle, ChPropio", "'x', 1").
    void Asiento(const QString& tc, const QString& id, const QString& cuenta, const QString& importe,
                 const QString& columnas = QString(), const QString& valores = QString()) {
        base.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE%1) "
                                 "VALUES (%2, %3, %4, %5, %6, %7%8)")
                      .arg(columnas.isEmpty() ? QString() : QStringLiteral(", ") + columnas,
                           Literal(quortex2::PadCode(tc, 4)), Literal(id.mid(0, 4)), Literal(id.mid(4, 8)),
                           Literal(id.mid(12, 1)), Literal(cuenta), importe,
                           valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    // The rows of a user in ID order, columns by upper-case name.
    QList<Fila> Filas(const QString& usuario = QStringLiteral("PC1|JUAN")) {
        QList<Fila> filas;
        auto rs = DBPrincipal().AbrirRecordset(
            QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = '%1' ORDER BY ID").arg(usuario));
        while (rs && rs->State() == ado::adStateOpen && !rs->Eof()) {
            Fila f;
            for (int i = 0; i < rs->FieldCount(); ++i) f[rs->Fields(i).Name().toUpper()] = rs->Fields(i).Value();
            filas << f;
            rs->MoveNext();
        }
        return filas;
    }
    // One column of each row.
    static QStringList Columna(const QList<Fila>& filas, const char* columna) {
        QStringList r;
        for (const Fila& f : filas)
            r << (f.value(QLatin1String(columna)).isNull() ? QStringLiteral("\\N")
                                                          : f.value(QLatin1String(columna)).toString());
        return r;
    }

    data_access_test::MotorPrueba* motor = nullptr;  // the main object: statements and queries it sent
    ReglasRegionales regional{QLocale(QLocale::Spanish, QLocale::Argentina)};
};

}  // namespace recibo_test
