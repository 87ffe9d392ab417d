#include "program/report_files_fixture.h"

#include "program/nombre_reporte.h"

namespace program_test {
namespace {

using NombreReporteTest = ReportFilesTest;

QStringList Cuatro(const QString& a) { return {a, a, a, a}; }

// The main form's request: the workstation's row, then the key's row,
// then the key's own form; the key comes back with the workstation prefix.
TEST_F(NombreReporteTest, MainRequestStationRowThenKeyRowThenDefault) {
    Archivo("TresquelManual.rpt");
    Archivo("General.rpt");
    Archivo("DelPuesto.rpt");
    QString nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre, "", nullptr, ""), Carpeta() + "TresquelManual.rpt");
    EXPECT_EQ(nombre, Puesto() + "TresquelManual");

    Reporte("TresquelManual", "General");
    nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre), Carpeta() + "General.rpt");

    Reporte(Puesto() + "TresquelManual", "DelPuesto");
    nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre), Carpeta() + "DelPuesto.rpt");
    EXPECT_EQ(nombre, Puesto() + "TresquelManual");

    // With a Puesto only the key's row counts, and the key stays as given.
    nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre, "OTRO|PUESTO"), Carpeta() + "General.rpt");
    EXPECT_EQ(nombre, "TresquelManual");
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(NombreReporteTest, MissingMainReportWarnsOnceAndNamesTheProgramFolder) {
    op.AnswerAllWith(runtime::vbOK);
    QString nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre), Carpeta() + "TresquelManual.rpt");
    EsperaAvisos({Aviso(Carpeta() + ".rpt", "TresquelManual")});
}

TEST_F(NombreReporteTest, CopiesOfTheStationRowAndOfTheKeyRow) {
    for (const char* f : {"Uno.rpt", "Dos.rpt", "Cuatro.rpt", "FC.RPT"}) Archivo(f);
    Reporte("FC-A", "Uno", "Dos", "", "Cuatro");
    QStringList copias;
    QString nombre = "FC-A";
    EXPECT_EQ(NombreReporte(nombre, "", &copias), Carpeta() + "Uno.rpt");
    // An empty column of the key's row repeats the copy before it.
    EXPECT_EQ(copias, QStringList({Carpeta() + "Uno.rpt", Carpeta() + "Dos.rpt", Carpeta() + "Dos.rpt",
                                   Carpeta() + "Cuatro.rpt"}));

    // The station row wins; its empty column gets the key's default form.
    Reporte(Puesto() + "FC-A", "Dos", "Uno", "", "Cuatro");
    copias.clear();
    nombre = "FC-A";
    EXPECT_EQ(NombreReporte(nombre, "", &copias), Carpeta() + "Dos.rpt");
    EXPECT_EQ(copias, QStringList({Carpeta() + "Dos.rpt", Carpeta() + "Uno.rpt", Carpeta() + "FC.RPT",
                                   Carpeta() + "Cuatro.rpt"}));
    EXPECT_TRUE(op.boxes.isEmpty());
}

// One missing file is one warning, also when the copies use it too.
TEST_F(NombreReporteTest, MissingFileWarnsOnceAlsoWhenCopiesAreAsked) {
    op.AnswerAllWith(runtime::vbOK);
    Reporte("FC-A", "Falta");
    QString nombre = "FC-A";
    EXPECT_EQ(NombreReporte(nombre), Carpeta() + "FC-A.rpt");
    EsperaAvisos({Aviso(Carpeta() + "Falta.rpt", "FC-A")});

    QStringList copias;
    nombre = "FC-A";
    EXPECT_EQ(NombreReporte(nombre, "", &copias), Carpeta() + "FC-A.rpt");
    EXPECT_EQ(copias, Cuatro(Carpeta() + "FC-A.rpt"));
    EsperaAvisos({Aviso(Carpeta() + "Falta.rpt", "FC-A")});

    // Told to leave a file with no replacement to the caller: no warning.
    nombre = "FC-A";
    NombreReporte(nombre, "", &copias, {}, false);
    EsperaAvisos({});
    // With its replacement present, the warning stays.
    Archivo("FC-A.rpt");
    nombre = "FC-A";
    NombreReporte(nombre, "", &copias, {}, false);
    EsperaAvisos({Aviso(Carpeta() + "Falta.rpt", "FC-A")});
}

TEST_F(NombreReporteTest, SettlementsTakeThePaymentOrderRow) {
    Archivo("Pago.rpt");
    Archivo("Pago2.rpt");
    Reporte("PG-X", "Pago", "Pago2", "Pago2", "Pago");
    QStringList copias;
    QString nombre = "liqopg";
    EXPECT_EQ(NombreReporte(nombre, "", &copias), Carpeta() + "Pago.rpt");
    EXPECT_EQ(copias, QStringList({Carpeta() + "Pago.rpt", Carpeta() + "Pago2.rpt", Carpeta() + "Pago2.rpt",
                                   Carpeta() + "Pago.rpt"}));
    // Without copies the row found is kept too.
    nombre = "LiqOpg";
    EXPECT_EQ(NombreReporte(nombre), Carpeta() + "Pago.rpt");
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(NombreReporteTest, DeliveryNoteFormOfTheBusinessUnit) {
    Archivo("Remito.rpt");
    const QString rutaUnidad = Archivo("unidad/RM-R.rpt");
    Reporte("RM-R", "Remito");
    const QString id = "0001" "00000123" "r";
    Comprobante("RM", id, "   1");
    // The folder as the suite writes it, with "\".
    Unidad("   1", "0001", 0, QString(folder.path() + "\\unidad").replace(u'/', u'\\'));
    QStringList copias;
    QString nombre = "RM-R";
    // The copies point at the unit's form; the result stays the table's.
    EXPECT_EQ(NombreReporte(nombre, "", &copias, id), Carpeta() + "Remito.rpt");
    EXPECT_EQ(copias, Cuatro(rutaUnidad));
    // Without copies nothing is written anywhere and the result is the same.
    nombre = "RM-R";
    EXPECT_EQ(NombreReporte(nombre, "", nullptr, id), Carpeta() + "Remito.rpt");
    // An id not ending in "R" is no delivery note of this kind.
    copias.clear();
    nombre = "RM-R";
    NombreReporte(nombre, "", &copias, "0001" "00000123" "X");
    EXPECT_EQ(copias, Cuatro(Carpeta() + "Remito.rpt"));
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(NombreReporteTest, DeliveryNoteFormOfTheSettingsFolder) {
    Archivo("Remito.rpt");
    const QString forma = Archivo("efac/RM-R.rpt");
    Reporte("RM-R", "Remito");
    const QString id = "0001" "00000123" "R";
    Comprobante("RM", id, "   2");  // a unit without a row of its own
    Config("RUTA_FORMULARIOS_EFACTURA", folder.path() + "/efac");
    QStringList copias;
    QString nombre = "RM-R";
    EXPECT_EQ(NombreReporte(nombre, "", &copias, id), forma);
    EXPECT_EQ(copias, Cuatro(forma));
    EXPECT_TRUE(op.boxes.isEmpty());
}

// Where the delivery-note form comes from: the unit's folder when the unit
// names one (even when the form is missing there), else the company's
// folder; a voucher without a unit keeps the table's form.
TEST_F(NombreReporteTest, DeliveryNoteFolderChoice) {
    Archivo("Remito.rpt");
    const QString deUnidad = Archivo("unidad/RM-R.rpt");
    const QString deEmpresa = Archivo("efac/RM-R.rpt");
    folder.write("vacia/otro.rpt", "{}");
    const QString tabla = Carpeta() + "Remito.rpt";
    struct Caso {
        const char* nombre;
        QString unidad;        // UNEGOCIO of the voucher
        QString rutaUnidad;    // null: the unit has no row
        QString rutaEmpresa;   // RUTA_FORMULARIOS_EFACTURA; null: unset
        QString resultado;
        QString copias;
    };
    const QList<Caso> casos = {
        {"UnitFolderHoldsTheForm", "   1", folder.path() + "/unidad", folder.path() + "/efac", tabla, deUnidad},
        {"UnitFolderLacksTheForm", "   1", folder.path() + "/vacia", folder.path() + "/efac", tabla, tabla},
        {"UnitWithoutFolder", "   1", "", folder.path() + "/efac", deEmpresa, deEmpresa},
        {"UnitWithoutRowNorCompanyFolder", "   1", QString(), QString(), tabla, tabla},
        {"CompanyFolderLacksTheForm", "   1", "", folder.path() + "/vacia", tabla, tabla},
        {"VoucherWithoutUnit", "", QString(), folder.path() + "/efac", tabla, tabla},
    };
    Reporte("RM-R", "Remito");
    const QString id = "0001" "00000123" "R";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"TA_CONFIGURACION", "V_TA_UNIDADNEGOCIO", "V_MV_CPTE"}) base.exec(QString("DELETE FROM ") + t);
        Comprobante("RM", id, c.unidad);
        if (!c.rutaUnidad.isNull()) Unidad(c.unidad, "0001", 0, c.rutaUnidad);
        if (!c.rutaEmpresa.isNull()) Config("RUTA_FORMULARIOS_EFACTURA", c.rutaEmpresa);
        QStringList copias;
        QString nombre = "RM-R";
        EXPECT_EQ(NombreReporte(nombre, "", &copias, id), c.resultado);
        EXPECT_EQ(copias, Cuatro(c.copias));
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

// Type codes are stored right-aligned ("  FC"): the key's "FC" finds them.
TEST_F(NombreReporteTest, ElectronicFormWithAndWithoutQr) {
    Archivo("FC.RPT");
    const QString conQr = Archivo("pdv2/eFC-A.RPT");
    const QString sinQr = Archivo("pdv2/eFC-A_SINQR.RPT");
    Unidad("   2", "0002", 1, folder.path() + "/pdv2");
    const QString antes = "0002" "00000045" "A", desde = "0002" "00000046" "A";
    Electronico("  FC", antes, "2021-02-28 00:00:00");
    Electronico("  FC", desde, "2021-03-01 09:30:00");
    struct Caso {
        const char* nombre;
        QString id;
        QString inicio;  // FechaInicioeFacQR; null: no row
        QString resultado;
    };
    const QList<Caso> casos = {
        {"BeforeTheDefaultStart", antes, QString(), sinQr},
        {"OnTheDefaultStart", desde, QString(), conQr},
        {"StartSetEarlier", antes, "1/2/21", conQr},
        {"StartSetLater", desde, "02/03/2021", sinQr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        base.exec("DELETE FROM TA_CONFIGURACION");
        if (!c.inicio.isNull()) Config("FechaInicioeFacQR", c.inicio);
        QStringList copias;
        QString nombre = "FC-A";
        EXPECT_EQ(NombreReporte(nombre, "", &copias, c.id), c.resultado);
        EXPECT_EQ(copias, Cuatro(c.resultado));
    }
    EXPECT_TRUE(op.boxes.isEmpty());
}

TEST_F(NombreReporteTest, ElectronicFormOfTheCompanyWhenThePointOfSaleIssuesNone) {
    Archivo("FC.RPT");
    Archivo("pdv3/eFC-B.RPT");
    const QString empresa = Archivo("efac/eFC-B.RPT");
    Unidad("   3", "0003", 0, folder.path() + "/pdv3");
    const QString id = "0003" "00000001" "B";
    Electronico("  FC", id, "2021-06-01 00:00:00");
    QString nombre = "FC-B";
    // No company folder: the table's choice (here the type's form) stands.
    EXPECT_EQ(NombreReporte(nombre, "", nullptr, id), Carpeta() + "FC.RPT");
    Config("RUTA_FORMULARIOS_EFACTURA", folder.path() + "/efac");
    nombre = "FC-B";
    EXPECT_EQ(NombreReporte(nombre, "", nullptr, id), empresa);
    EXPECT_TRUE(op.boxes.isEmpty());
}

// Every value reaches SQL quoted: an apostrophe in the key or the voucher
// id finds its rows and breaks nothing.
TEST_F(NombreReporteTest, ApostrophesInTheKeyAndTheVoucherId) {
    Archivo("Dalessio.rpt");
    Archivo("RemitoDA.rpt");
    const QString rutaUnidad = Archivo("unidad/RM-R.rpt");
    Reporte("D'Alessio", "Dalessio");
    QString nombre = "D'Alessio";
    EXPECT_EQ(NombreReporte(nombre, "x"), Carpeta() + "Dalessio.rpt");

    Reporte("RM-R", "RemitoDA");
    const QString id = "00'1" "00000123" "R";
    Comprobante("RM", id, "   1");
    Unidad("   1", "00'1", 0, folder.path() + "/unidad");
    QStringList copias;
    nombre = "RM-R";
    EXPECT_EQ(NombreReporte(nombre, "", &copias, id), Carpeta() + "RemitoDA.rpt");
    EXPECT_EQ(copias, Cuatro(rutaUnidad));
    EXPECT_TRUE(op.boxes.isEmpty());
    EXPECT_EQ(base.value("SELECT COUNT(*) FROM TA_REPORTES").toInt(), 2);
}

// A failing query goes to the central error report: Ignore goes on to the
// default form, Abort returns what was found so far.
TEST_F(NombreReporteTest, FailingReportTableQuery) {
    Archivo("TresquelManual.rpt");
    base.exec("DROP TABLE TA_REPORTES");
    op.AnswerAllWith(runtime::vbIgnore);
    QString nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre), Carpeta() + "TresquelManual.rpt");
    int informes = 0;
    for (const auto& b : op.boxes) informes += b.title.contains("NombreReporte$");
    EXPECT_EQ(informes, 2);

    op.boxes.clear();
    op.AnswerAllWith(runtime::vbAbort);
    nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre), "");
    ASSERT_FALSE(op.boxes.isEmpty());
    EXPECT_TRUE(op.boxes.last().title.contains("NombreReporte$"));
}

// Retry on a failed read of the report table opens it again: a table back
// in place by then gives its row.
TEST_F(NombreReporteTest, RetryOpensTheReportTableAgain) {
    Archivo("General.rpt");
    Reporte("TresquelManual", "General");
    base.exec("ALTER TABLE TA_REPORTES RENAME TO TA_REPORTES_AUSENTE");
    op.onBox = [this](const testing_support::ScriptedOperator::Box& b) {
        if (b.title.contains("NombreReporte$")) base.exec("ALTER TABLE TA_REPORTES_AUSENTE RENAME TO TA_REPORTES");
    };
    op.Answer(runtime::vbIgnore);  // the open's own report
    op.Answer(runtime::vbRetry);   // the lookup's report
    QString nombre = "TresquelManual";
    EXPECT_EQ(NombreReporte(nombre, "x"), Carpeta() + "General.rpt");
    ASSERT_EQ(op.boxes.size(), 2);
    EXPECT_TRUE(op.boxes[1].title.contains("NombreReporte$"));
    op.onBox = nullptr;
}

TEST_F(NombreReporteTest, VoucherDateThatIsNoDateIsReported) {
    Archivo("FC.RPT");
    Archivo("efac/eFC-A.RPT");
    Config("RUTA_FORMULARIOS_EFACTURA", folder.path() + "/efac");
    Config("FechaInicioeFacQR", "pronto");
    const QString id = "0002" "00000045" "A";
    Electronico("  FC", id, "2021-02-28 00:00:00");
    op.Answer(runtime::vbIgnore, "No coinciden los tipos");
    QString nombre = "FC-A";
    EXPECT_EQ(NombreReporte(nombre, "", nullptr, id), Carpeta() + "FC.RPT");
    ASSERT_EQ(op.boxes.size(), 1);
    EXPECT_TRUE(op.boxes[0].title.contains("NombreReporte$"));
}

}  // namespace
}  // namespace program_test
