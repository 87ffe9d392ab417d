// The report-file tests' fixture: a program folder with report files, the
// main DB_Dll open on a fresh embedded database, and helpers to fill
// TA_REPORTES, the vouchers, the business units and the settings.
#pragma once

#include "data_access/fixture.h"
#include "platform/quortex2/quortex2.h"

#include <QStringList>

namespace program_test {

class ReportFilesTest : public data_access_test::OpenDatabaseTest {
protected:
    void SetUp() override {
        OpenDatabaseTest::SetUp();
        Abierto();
    }

    // The program folder with its trailing "/".
    QString Carpeta() const { return folder.path() + u'/'; }
    // Writes a (dummy) report file of the program folder; returns its path.
    QString Archivo(const QString& nombre) const { return folder.write(nombre, "{}"); }
    // The workstation's prefix of TA_REPORTES keys.
    static QString Puesto() { return quortex2::WorkstationName() + u'|' + quortex2::SecondIdentity() + u'|'; }

    static QString Lit(const QString& v) {
        return v.isNull() ? QStringLiteral("NULL") : u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    void Reporte(const QString& nombre, const QString& a1, const QString& a2 = {}, const QString& a3 = {},
                 const QString& a4 = {}) {
        base.exec(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) "
                                 "VALUES (%1, %2, %3, %4, %5)")
                      .arg(Lit(nombre), Lit(a1), Lit(a2), Lit(a3), Lit(a4)));
    }
    void Config(const QString& clave, const QString& valor) {
        base.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (%1, %2)").arg(Lit(clave), Lit(valor)));
    }
    void TipoCpte(const QString& codigo, const QString& sistema) {
        base.exec(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES (%1, %2)").arg(Lit(codigo), Lit(sistema)));
    }
    void Electronico(const QString& tc, const QString& id, const QString& fechaIso) {
        base.exec(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE) VALUES (%1, %2, %3)")
                      .arg(Lit(tc), Lit(id), Lit(fechaIso)));
    }
    void Unidad(const QString& codigo, const QString& pdv, int usaefc, const QString& ruta) {
        base.exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, PDV, usaefc, ruta_reporte) VALUES (%1, %2, %3, %4)")
                      .arg(Lit(codigo), Lit(pdv), QString::number(usaefc), Lit(ruta)));
    }
    void Comprobante(const QString& tc, const QString& id, const QString& unidad) {
        base.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO) VALUES (%1, %2, %3)")
                      .arg(Lit(tc), Lit(id), Lit(unidad)));
    }

    // The warning of a missing report file, as shown.
    QString Aviso(const QString& archivo, const QString& nombre) const {
        return QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + nombre +
               QStringLiteral(") por favor verifique la configuración de Reportes\r\n Se tomara en su lugar el formulario ") +
               Carpeta() + nombre + QStringLiteral(".rpt");
    }
    // Expects the warnings shown so far to be exactly these (title, style).
    void EsperaAvisos(const QStringList& textos) {
        QStringList vistos;
        for (const auto& b : op.boxes) {
            vistos << b.prompt;
            EXPECT_EQ(b.title, "Aviso al Operador");
            EXPECT_EQ(b.style, 16);
        }
        EXPECT_EQ(vistos, textos);
        op.boxes.clear();
    }
};

}  // namespace program_test
