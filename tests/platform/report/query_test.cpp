// The definition's query: one SELECT and nothing else; and the selection's
// plain comparisons run by the database, with the same rows as when every
// row is fetched and tested by the report.
#include "platform/report/report_query.h"
#include "report_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace report_test;

namespace {

QByteArray DefinitionWithQuery(const QString& query) {
    QJsonObject o{{"formato", "tresquel-reporte"},
                  {"version", 1},
                  {"titulo", "Prueba"},
                  {"consulta", query},
                  {"columnas", QJsonArray{QJsonObject{{"campo", "V_MV_FALTANTES.IdArticulo"},
                                                      {"titulo", "Código"},
                                                      {"ancho", 1400}}}}};
    return QJsonDocument(o).toJson();
}

}  // namespace

class ReportQuery : public ReportTest {
protected:
    void SetUp() override {
        Article("1", "Harina", "0001");
        Shortage(QDateTime(QDate(2021, 6, 1), QTime(10, 0)), "1", "Harina");
        Shortage(QDateTime(QDate(2021, 6, 2), QTime(10, 0)), "1", "Harina");
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.Opcion("PrintFileName", folder.file("salida.rpt"));
        engine.Opcion("PrintFileType", 7);
    }
    int Shortages() { return db.value("SELECT COUNT(*) FROM V_MV_FALTANTES").toInt(); }
};

TEST_F(ReportQuery, AnythingButOneSelectIsRefusedWhenTheFileIsReadAndRunsNothing) {
    struct Case {
        const char* query;
        const char* why;
    };
    const Case refused[] = {
        {"DELETE FROM V_MV_FALTANTES", "empieza con «DELETE»"},
        {"SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM V_MV_FALTANTES; DELETE FROM V_MV_FALTANTES",
         "sigue otra sentencia después del «;»"},
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo]\nDELETE FROM V_MV_FALTANTES;", "«DELETE» no se admite"},
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo]; SELECT 2", "sigue otra sentencia después del «;»"},
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo] SELECT 2", "sigue otra sentencia SELECT"},
        // A second statement inside parentheses runs apart on the server too.
        {"WITH x AS (SELECT ID FROM V_MV_FALTANTES SELECT 2) SELECT ID AS [V_MV_FALTANTES.ID] FROM x",
         "sigue otra sentencia SELECT"},
        {"SELECT ID AS [V_MV_FALTANTES.ID] FROM (SELECT ID FROM V_MV_FALTANTES SELECT 2) q",
         "sigue otra sentencia SELECT"},
        {"WITH x AS (SELECT ID FROM V_MV_FALTANTES) UNION ALL SELECT 1 SELECT ID AS [V_MV_FALTANTES.ID] FROM x",
         "sigue otra sentencia SELECT"},
        {"SELECT * INTO Copia FROM V_MV_FALTANTES", "«INTO» no se admite"},
        {"WITH x AS (SELECT ID FROM V_MV_FALTANTES) DELETE FROM V_MV_FALTANTES WHERE ID IN (SELECT ID FROM x)",
         "«DELETE» no se admite"},
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo] /* */ EXEC sp_who", "«EXEC» no se admite"},
        {"WITH x AS (SELECT 1 AS a)", "falta el SELECT después de WITH"},
        {"WITH (NOLOCK) UNION ALL SELECT 1 AS [V_MV_FALTANTES.ID]", "falta el nombre después de WITH"},
        {"SELECT..I..a FROM V_MV_FALTANTES", "empieza con el nombre «SELECT.»"},
        {"  -- nada\n", "la consulta está vacía"},
    };
    for (const Case& c : refused) {
        const QString path = folder.write("malo.rpt", DefinitionWithQuery(QString::fromUtf8(c.query)));
        try {
            engine.Imprimir(path, {}, "", "");
            ADD_FAILURE() << "accepted: " << c.query;
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number, report::err::ReporteInvalido) << c.query;
            EXPECT_TRUE(e.Description.startsWith("El archivo " + path + " no es un reporte válido: "));
            EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.why))) << e.Description.toStdString();
        }
        EXPECT_EQ(Shortages(), 2) << c.query;
        EXPECT_FALSE(QFile::exists(folder.file("salida.rpt"))) << c.query;
    }
    // Words in literals, names and comments are no statements; a final ";"
    // ends the one statement; WITH lists and UNION are one SELECT.
    const char* accepted[] = {
        "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM V_MV_FALTANTES WHERE Descripcion <> '; DELETE FROM x';",
        "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo], 1 AS [Delete] FROM V_MV_FALTANTES -- DELETE FROM x",
        "WITH f AS (SELECT IdArticulo FROM V_MV_FALTANTES) SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM f",
        "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM V_MV_FALTANTES WITH (NOLOCK) "
        "UNION ALL SELECT IdArticulo FROM V_MV_FALTANTES",
        "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM V_MV_FALTANTES WHERE IdArticulo IN "
        "(SELECT IdArticulo FROM V_MV_FALTANTES UNION SELECT '1') AND EXISTS (SELECT 1)",
    };
    for (const char* query : accepted) {
        const QString path = folder.write("bueno.rpt", DefinitionWithQuery(QString::fromUtf8(query)));
        EXPECT_NO_THROW(engine.Prepare(path, {}, "", {})) << query;
    }
    EXPECT_EQ(Shortages(), 2);
}

// --- the selection in SQL -------------------------------------------------------------

namespace {

// Entries of every kind a comparison meets: padded and lower-case types, a
// leading blank, accents, a quote, Null, numbers with decimals and signs,
// an account without its description.
struct Entry {
    const char* tc;
    const char* detalle;  // nullptr: Null
    const char* importe;  // SQL number or NULL
    int numero;
    const char* cuenta;
};
const Entry kEntries[] = {
    {"FC", "Azúcar", "10.5", 1, "1.1.01"},   {"fc  ", "AZUCAR", "-3", 2, "1.1.01"},
    {" FC", "O'Brien", "0.1", 3, "2.1.01"},  {"NC", nullptr, "NULL", 5, "9.9.99"},
    {"FCA", "azúcar ", "1000000", 5, "1.1.01"}, {"NC", "Caja", "0", 12, "2.1.01"},
};

struct Pushed {
    const char* formula;
    const char* where;  // the WHERE the database gets; "" when it gets none
    const char* ids;    // the entries selected
};

}  // namespace

class SelectionInSql : public ReportTest, public ::testing::WithParamInterface<Pushed> {
protected:
    void SetUp() override {
        db.exec("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('1.1.01', 'Caja'), ('2.1.01', 'Bancos')");
        for (const Entry& e : kEntries)
            db.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, "
                                   "FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]) VALUES ('%1', '0001', '00000001', "
                                   "'A', '%2', %3, %4, '2021-06-%5 10:00:00', '2021', 6, %6)")
                        .arg(QString::fromUtf8(e.tc), QString::fromUtf8(e.cuenta),
                             e.detalle ? "'" + QString::fromUtf8(e.detalle).replace("'", "''") + "'" : "NULL",
                             QString::fromUtf8(e.importe))
                        .arg(e.numero + 10)
                        .arg(e.numero));
        path = folder.write("asientos.rpt", QStringLiteral(R"({"formato": "tresquel-reporte", "version": 1,
          "titulo": "Prueba", "consulta": "%1",
          "columnas": [{"campo": "MV_ASIENTOS.ID", "titulo": "N", "ancho": 600}]})")
                                                .arg(Query())
                                                .toUtf8());
    }
    static QString Query() {
        return QStringLiteral(
            "SELECT a.ID AS [MV_ASIENTOS.ID], a.TC AS [MV_ASIENTOS.TC], a.FECHA AS [MV_ASIENTOS.FECHA], "
            "a.[NUMERO ASIENTO] AS [MV_ASIENTOS.NUMERO ASIENTO], a.CUENTA AS [MV_ASIENTOS.CUENTA], "
            "a.Detalle AS [MV_ASIENTOS.Detalle], a.IMPORTE [MV_ASIENTOS.IMPORTE], c.Descripcion AS "
            "[MA_CUENTAS.Descripcion] FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS c ON c.Codigo = a.CUENTA "
            "-- cuentas\\n");
    }
    QList<int> Ids(const QString& formula, bool inSql) {
        engine.SetSelectionInSql(inSql);
        const auto r = engine.Prepare(path, {"+{MV_ASIENTOS.ID}"}, formula, {});
        QList<int> ids;
        for (const auto& row : r.rows) ids << row[0].toInt();
        return ids;
    }
    QString path;
};

TEST_P(SelectionInSql, TheDatabaseGetsThePlainComparisonsAndTheRowsAreTheSame) {
    const Pushed& c = GetParam();
    const QString formula = QString::fromUtf8(c.formula);
    const QList<int> inMemory = Ids(formula, false);
    EXPECT_EQ(engine.UltimaConsulta(), Query().replace("\\n", "\n"));
    const QList<int> inSql = Ids(formula, true);
    EXPECT_EQ(inSql, inMemory) << c.formula;
    QStringList ids;
    for (int id : inSql) ids << QString::number(id);
    EXPECT_EQ(ids.join(' '), QString::fromUtf8(c.ids)) << c.formula;
    const QString sql = engine.UltimaConsulta();
    if (*c.where) {
        EXPECT_TRUE(sql.startsWith("SELECT * FROM (\n" + Query().replace("\\n", "\n") + "\n) q WHERE "))
            << sql.toStdString();
        EXPECT_EQ(sql.mid(sql.lastIndexOf(") q WHERE ") + 10), QString::fromUtf8(c.where)) << c.formula;
    } else {
        EXPECT_EQ(sql, Query().replace("\\n", "\n")) << c.formula;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, SelectionInSql,
    ::testing::Values(
        // Texts: case and trailing blanks ignored, accents and leading blanks count.
        Pushed{"{MV_ASIENTOS.TC} = 'FC'", "q.[MV_ASIENTOS.TC] = 'FC'", "1 2"},
        Pushed{"{MV_ASIENTOS.TC} <> 'fc '", "q.[MV_ASIENTOS.TC] <> 'fc '", "3 4 5 6"},
        Pushed{"Trim({MV_ASIENTOS.TC}) = 'Fc'", "LTRIM(RTRIM(q.[MV_ASIENTOS.TC])) = 'Fc'", "1 2 3"},
        Pushed{"TrimLeft({MV_ASIENTOS.TC}) = 'FC'", "LTRIM(q.[MV_ASIENTOS.TC]) = 'FC'", "1 2 3"},
        Pushed{"TrimRight({MV_ASIENTOS.TC}) <> ' FC'", "RTRIM(q.[MV_ASIENTOS.TC]) <> ' FC'", "1 2 4 5 6"},
        Pushed{"{MV_ASIENTOS.Detalle} = 'azúcar'", "q.[MV_ASIENTOS.Detalle] = 'azúcar'", "1 5"},
        Pushed{"'O''Brien' = {MV_ASIENTOS.Detalle}", "q.[MV_ASIENTOS.Detalle] = 'O''Brien'", "3"},
        Pushed{"{MV_ASIENTOS.Detalle} <> 'Caja'", "q.[MV_ASIENTOS.Detalle] <> 'Caja'", "1 2 3 5"},
        Pushed{"{MA_CUENTAS.Descripcion} = 'CAJA'", "q.[MA_CUENTAS.Descripcion] = 'CAJA'", "1 2 5"},
        // Numbers, a blank in the field's name, the constant on the left.
        Pushed{"{MV_ASIENTOS.NUMERO ASIENTO} = 5", "q.[MV_ASIENTOS.NUMERO ASIENTO] = 5", "4 5"},
        Pushed{"{ mv_asientos . numero asiento } > 2.5", "q.[MV_ASIENTOS.NUMERO ASIENTO] > 2.5", "3 4 5 6"},
        Pushed{"3 >= {MV_ASIENTOS.NUMERO ASIENTO}", "q.[MV_ASIENTOS.NUMERO ASIENTO] <= 3", "1 2 3"},
        Pushed{"{MV_ASIENTOS.IMPORTE} < 0", "q.[MV_ASIENTOS.IMPORTE] < 0", "2"},
        Pushed{"{MV_ASIENTOS.IMPORTE} = 0.1", "q.[MV_ASIENTOS.IMPORTE] = 0.1", "3"},
        Pushed{"{MV_ASIENTOS.IMPORTE} <> 10.5", "q.[MV_ASIENTOS.IMPORTE] <> 10.5", "2 3 5 6"},
        Pushed{"{MV_ASIENTOS.IMPORTE} >= -3", "q.[MV_ASIENTOS.IMPORTE] >= -3", "1 2 3 5 6"},
        // The chain's plain terms go, the rest stays with the report.
        Pushed{"{MV_ASIENTOS.TC} = 'NC' AND {MV_ASIENTOS.FECHA} >= Date(2021,6,15)", "q.[MV_ASIENTOS.TC] = 'NC'", "4 6"},
        Pushed{"({MV_ASIENTOS.TC} = 'FC' and {MV_ASIENTOS.IMPORTE} > 0) AND NOT {MV_ASIENTOS.CUENTA} = '2.1.01' "
               "AND {MV_ASIENTOS.Detalle} LIKE 'a*'",
               "q.[MV_ASIENTOS.TC] = 'FC' AND q.[MV_ASIENTOS.IMPORTE] > 0", "1"},
        // Nothing the database could answer otherwise: OR, ranges of texts,
        // a number against a text column and the other way round.
        Pushed{"{MV_ASIENTOS.TC} = 'FC' OR {MV_ASIENTOS.TC} = 'NC'", "", "1 2 4 6"},
        Pushed{"{MV_ASIENTOS.TC} < 'FCA'", "", "1 2 3"},
        Pushed{"{MV_ASIENTOS.CUENTA} = 1.1", "", ""},
        Pushed{"{MV_ASIENTOS.NUMERO ASIENTO} = '05'", "", "4 5"},
        Pushed{"Trim({MV_ASIENTOS.NUMERO ASIENTO}) = '5'", "", "4 5"},
        Pushed{"{MV_ASIENTOS.FECHA} = Date(2021,6,15)", "", "4 5"},
        Pushed{"", "", "1 2 3 4 5 6"}));

TEST_F(SelectionInSql, AQueryThatCannotStandAsASubqueryIsRunAsItIs) {
    const char* queries[] = {
        "SELECT a.ID AS [MV_ASIENTOS.ID], a.TC AS [MV_ASIENTOS.TC], a.* FROM MV_ASIENTOS a",
        "SELECT ID AS [MV_ASIENTOS.ID], TC AS [MV_ASIENTOS.TC], UPPER(TC) FROM MV_ASIENTOS",
        "SELECT ID AS [MV_ASIENTOS.ID], TC AS [MV_ASIENTOS.TC], TC AS [mv_asientos.tc] FROM MV_ASIENTOS",
        "SELECT ID AS [MV_ASIENTOS.ID], TC AS [MV_ASIENTOS.TC] FROM MV_ASIENTOS ORDER BY TC",
        "SELECT TOP 3 ID AS [MV_ASIENTOS.ID], TC AS [MV_ASIENTOS.TC] FROM MV_ASIENTOS",
    };
    for (const char* query : queries) {
        path = folder.write("otro.rpt", QStringLiteral(R"({"formato": "tresquel-reporte", "version": 1,
          "titulo": "Prueba", "consulta": "%1",
          "columnas": [{"campo": "MV_ASIENTOS.ID", "titulo": "N", "ancho": 600}]})")
                                            .arg(QString::fromUtf8(query))
                                            .toUtf8());
        engine.SetSelectionInSql(true);
        try {
            engine.Prepare(path, {}, "{MV_ASIENTOS.TC} = 'FC'", {});
        } catch (const runtime::Error& e) {
            // TOP is SQL Server's; the embedded engine refuses it as it stands.
            if (!QString::fromUtf8(query).contains("TOP")) ADD_FAILURE() << e.Description.toStdString();
        }
        EXPECT_EQ(engine.UltimaConsulta(), QString::fromUtf8(query));
    }
    // Names that are columns and aliases without AS are names: such a
    // query is wrapped, after its WITH list.
    const QString named = "WITH x AS (SELECT * FROM MV_ASIENTOS) SELECT DISTINCT x.ID [MV_ASIENTOS.ID], "
                          "x.TC AS [MV_ASIENTOS.TC], x.CUENTA FROM x;";
    path = folder.write("nombres.rpt", QStringLiteral(R"({"formato": "tresquel-reporte", "version": 1,
          "titulo": "Prueba", "consulta": "%1",
          "columnas": [{"campo": "MV_ASIENTOS.ID", "titulo": "N", "ancho": 600}]})")
                                           .arg(named)
                                           .toUtf8());
    EXPECT_EQ(engine.Prepare(path, {}, "{MV_ASIENTOS.TC} = 'FC'", {}).rows.size(), 2);
    EXPECT_EQ(engine.UltimaConsulta(), "WITH x AS (SELECT * FROM MV_ASIENTOS) SELECT * FROM (\nSELECT DISTINCT x.ID "
                                       "[MV_ASIENTOS.ID], x.TC AS [MV_ASIENTOS.TC], x.CUENTA FROM x\n) q WHERE "
                                       "q.[MV_ASIENTOS.TC] = 'FC'");
}
