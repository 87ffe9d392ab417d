// The report tests' fixture: an embedded database from db/schema.sql with
// articles, suppliers and shortages, an engine whose queries run on it and
// whose program folder holds the shipped reports, and the PDF readers.
#pragma once

#include "platform/ado/recordset.h"
#include "platform/report/qt_report_engine.h"
#include "support/pdf_text.h"
#include "support/temp_program_folder.h"
#include "support/test_database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace report_test {

using testing_support::PdfText;

// The lines of a text (pdftotext -layout) that hold `part`.
inline QStringList LinesWith(const QString& text, const QString& part) {
    QStringList out;
    for (const QString& l : text.split(u'\n'))
        if (l.contains(part)) out << l;
    return out;
}

inline int PdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Pages of a PDF as PNG files (prefix-1.png ...), for a look.
inline void PdfToPng(const QString& pdf, const QString& prefix, int first, int last) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                                         QString::number(last), pdf, prefix});
    p.waitForFinished(60000);
}

// A code stored as the system stores it: right-aligned in its width.
inline QString Pad(const QString& code, int width) { return code.rightJustified(width, u' '); }

class ReportTest : public ::testing::Test {
protected:
    ReportTest() {
        engine.SetCarpetaAplicacion(testing_support::SourceDir() + QStringLiteral("/reports"));
        RunQueriesOn(db);
        db.exec(QStringLiteral("INSERT INTO V_TA_RUBROS VALUES ('%1', 'Almacén')").arg(Pad("1", 4)));
        db.exec(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO VALUES ('%1', 'Reventa')").arg(Pad("2", 4)));
        db.exec(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('0001', 'Molinos del Sur')"));
        db.exec(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('0099 ', 'Distribuidora Norte')"));
        db.exec(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('0100', 'Otro Proveedor')"));
    }

    // The engine's queries run on `base`; each text is added to `ran` when given.
    void RunQueriesOn(testing_support::TestDatabase& base, QStringList* ran = nullptr) {
        engine.SetQueryRunner([&base, ran](const QString& sql) {
            if (ran) *ran << sql;
            auto rs = std::make_shared<ado::Recordset>();
            rs->Open(sql, base.connection(), ado::adOpenStatic, ado::adLockReadOnly);
            return rs;
        });
    }

    void Article(const QString& code, const QString& description, const QString& supplier) {
        db.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) "
                               "VALUES ('%1', '%2', '%3', '%4', '%5')")
                    .arg(Pad(code, 25), description, Pad("1", 4), Pad("2", 4), supplier));
    }
    void Shortage(const QDateTime& when, const QString& code, const QString& description,
                  const QString& user = QStringLiteral("ADMIN")) {
        db.exec(QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                               "VALUES ('%1', '%2', '%3', '%4')")
                    .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), Pad(code, 25), description, user));
    }

    // The worked example's formula: suppliers 0001 to 0099, June 2021.
    static QString JuneFormula() {
        return QStringLiteral(
            "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) >= '0001'  AND "
            "TrimLeft(TrimRight({V_MA_ARTICULOS.cuentaproveedor})) <= '0099'  AND "
            "{v_mv_faltantes.Fechahora} >= Date(2021,06,01)  AND {v_mv_faltantes.Fechahora} <= Date(2021,06,30) ");
    }

    testing_support::TempProgramFolder folder;
    testing_support::TestDatabase db{folder.file(QStringLiteral("base.db"))};
    report::QtReportEngine engine;
};

}  // namespace report_test
