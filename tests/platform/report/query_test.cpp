// The definition's query: one SELECT and nothing else; and the selection's
// plain comparisons run by the database, with the same rows as when every
// row is fetched and tested by the report.
#include "platform/report/output_file.h"
#include "platform/report/report_query.h"
#include "report_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace report_test;

namespace {

const char* const kPlainQuery = "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo] FROM V_MV_FALTANTES";

// A definition with `query` as its main query, or (`sub`) as the query of
// its sub-report "S".
QByteArray DefinitionWithQuery(const QString& query, bool sub = false) {
    const QJsonArray columns{QJsonObject{{"campo", "V_MV_FALTANTES.IdArticulo"}, {"titulo", "Código"}, {"ancho", 1400}}};
    QJsonObject o{{"formato", "tresquel-reporte"},
                  {"version", 1},
                  {"titulo", "Prueba"},
                  {"consulta", sub ? QString::fromUtf8(kPlainQuery) : query},
                  {"columnas", columns}};
    if (sub)
        o["subreportes"] = QJsonArray{QJsonObject{
            {"nombre", "S"},
            {"consulta", query},
            {"columnas", columns},
            {"enlace", QJsonArray{QJsonObject{{"principal", "V_MV_FALTANTES.IdArticulo"},
                                              {"subreporte", "V_MV_FALTANTES.IdArticulo"}}}}}};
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
        {"REPLACE INTO V_MV_FALTANTES (IdArticulo) VALUES ('x')", "empieza con «REPLACE»"},
        {"UPDATE V_MV_FALTANTES SET Descripcion = 'cambiado'", "empieza con «UPDATE»"},
        {"DROP TABLE V_MV_FALTANTES", "empieza con «DROP»"},
        {"VACUUM", "empieza con «VACUUM»"},
        {"PRAGMA writable_schema = 1", "empieza con «PRAGMA»"},
        {"ATTACH DATABASE 'otra.db' AS e", "empieza con «ATTACH»"},
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo] UNION ALL SELECT 2; VACUUM", "sigue otra sentencia después del «;»"},
        // The statement splitter breaks at a "GO" line: what follows is a
        // statement of its own, whatever its first word.
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo]\nGO\nANALYZE", "después de la línea «GO»"},
        {"SELECT 1 AS [V_MV_FALTANTES.IdArticulo]\r\n  go -- lote\r\nREINDEX", "después de la línea «GO»"},
    };
    // The main query and a sub-report's query obey the same rule; the
    // sub-report is switched on for the print.
    for (const bool sub : {false, true})
        for (const Case& c : refused) {
            const QString path = folder.write("malo.rpt", DefinitionWithQuery(QString::fromUtf8(c.query), sub));
            try {
                engine.Imprimir(path, {}, "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, "S");
                ADD_FAILURE() << "accepted: " << c.query;
            } catch (const runtime::Error& e) {
                EXPECT_EQ(e.Number, report::err::ReporteInvalido) << c.query;
                EXPECT_TRUE(e.Description.startsWith("El archivo " + path + " no es un reporte válido: "));
                EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.why))) << e.Description.toStdString();
                EXPECT_EQ(e.Description.contains("en el subreporte «S»"), sub) << e.Description.toStdString();
            }
            EXPECT_EQ(Shortages(), 2) << c.query;
            EXPECT_FALSE(QFile::exists(folder.file("salida.rpt"))) << c.query;
        }
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'").toInt(), 0);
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
        // "GO" that is no line of its own is a name.
        "SELECT IdArticulo AS [V_MV_FALTANTES.IdArticulo], 1 AS GO FROM V_MV_FALTANTES",
    };
    for (const bool sub : {false, true})
        for (const char* query : accepted) {
            const QString path = folder.write("bueno.rpt", DefinitionWithQuery(QString::fromUtf8(query), sub));
            EXPECT_NO_THROW(engine.Prepare(path, {}, "", {}, sub ? QStringList{"S"} : QStringList{})) << query;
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
        // The column stays bare for its index: the collation ignores trailing
        // blanks, and the rows with leading ones go to the report as well.
        Pushed{"Trim({MV_ASIENTOS.TC}) = 'Fc'",
               "(q.[MV_ASIENTOS.TC] = 'Fc' OR (q.[MV_ASIENTOS.TC] > '' AND q.[MV_ASIENTOS.TC] < '!'))", "1 2 3"},
        Pushed{"TrimLeft({MV_ASIENTOS.TC}) = 'FC'",
               "(q.[MV_ASIENTOS.TC] = 'FC' OR (q.[MV_ASIENTOS.TC] > '' AND q.[MV_ASIENTOS.TC] < '!'))", "1 2 3"},
        Pushed{"Trim({MV_ASIENTOS.TC}) <> 'fc'",
               "(q.[MV_ASIENTOS.TC] <> 'fc' OR (q.[MV_ASIENTOS.TC] > '' AND q.[MV_ASIENTOS.TC] < '!'))", "4 5 6"},
        Pushed{"TrimRight({MV_ASIENTOS.TC}) <> ' FC'", "q.[MV_ASIENTOS.TC] <> ' FC'", "1 2 4 5 6"},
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

// --- pushed or not, the same rows -----------------------------------------------------

namespace {

// One table, its columns read plainly or through what the server compares
// otherwise: no collation, CASE, COALESCE, ||, the parts of a UNION.
const char* const kKinds[][2] = {
    {"collated", "SELECT ID AS [P.ID], TXT AS [P.T], BIG AS [P.N] FROM P"},
    {"uncollated", "SELECT ID AS [P.ID], RAW AS [P.T], NUM AS [P.N] FROM P"},
    {"char", "SELECT ID AS [P.ID], CH AS [P.T], NUM AS [P.N] FROM P"},
    {"case", "SELECT ID AS [P.ID], CASE WHEN ID > 0 THEN TXT END AS [P.T], CASE WHEN ID > 0 THEN BIG END AS [P.N] "
             "FROM P"},
    {"coalesce", "SELECT ID AS [P.ID], COALESCE(TXT, '') AS [P.T], COALESCE(BIG, 0) AS [P.N] FROM P"},
    {"concat", "SELECT ID AS [P.ID], TXT || '' AS [P.T], BIG * 1 AS [P.N] FROM P"},
    {"union", "SELECT ID AS [P.ID], TXT AS [P.T], BIG AS [P.N] FROM P WHERE ID <= 3 "
              "UNION ALL SELECT ID, RAW, NUM FROM P WHERE ID > 3"},
};

const char* const kFormulas[] = {
    "{P.T} = 'HARINA'", "{P.T} <> 'harina'", "Trim({P.T}) = 'harina'", "TrimLeft({P.T}) = 'FC'",
    "TrimRight({P.T}) <> 'HARINA '", "Trim({P.T}) = 'fc'", "Trim({P.T}) <> 'fc'", "{P.T} = ''",
    "{P.N} = 12345678901234567", "{P.N} = 9007199254740993", "{P.N} > 9007199254740991", "{P.N} < 0",
    "{P.N} = 1.5", "{P.N} <> 5", "{P.N} >= -9007199254740993",
};

}  // namespace

TEST_F(ReportQuery, EveryFormulaKeepsTheSameRowsPushedOrNotOverEveryKindOfColumn) {
    db.exec("CREATE TABLE P (ID INTEGER PRIMARY KEY, TXT VARCHAR(20) COLLATE SQLSERVER_CI, RAW VARCHAR(20), "
            "BIG BIGINT, CH CHAR(6) COLLATE SQLSERVER_CI, NUM DECIMAL(18,4))");
    db.exec("INSERT INTO P VALUES (1, 'Harina', 'Harina', 12345678901234567, 'FC', 1.5), "
            "(2, 'harina  ', 'harina  ', 9007199254740993, 'fc    ', -2), "
            "(3, 'HARINA', 'HARINA', 9007199254740992, '  FC', 0), (4, NULL, NULL, NULL, NULL, NULL), "
            "(5, ' harina', ' harina', 5, 'FCA', 5), (6, 'Harinas', 'Harinas', -9007199254740993, 'NC', 2.25), "
            "(7, '', '', 0, '', 0)");
    int pushed = 0;
    for (const auto& kind : kKinds) {
        const QString path = folder.write(
            "p.rpt", QJsonDocument(QJsonObject{{"formato", "tresquel-reporte"},
                                               {"version", 1},
                                               {"titulo", "Prueba"},
                                               {"consulta", QString::fromUtf8(kind[1])},
                                               {"columnas", QJsonArray{QJsonObject{
                                                                {"campo", "P.ID"}, {"titulo", "N"}, {"ancho", 600}}}}})
                         .toJson());
        for (const char* formula : kFormulas) {
            QList<QStringList> ids;
            for (const bool inSql : {false, true}) {
                engine.SetSelectionInSql(inSql);
                QStringList out;
                for (const auto& row : engine.Prepare(path, {"+{P.ID}"}, QString::fromUtf8(formula), {}).rows)
                    out << row[0].toString();
                ids << out;
            }
            EXPECT_EQ(ids[1], ids[0]) << kind[0] << ": " << formula << "\n" << engine.UltimaConsulta().toStdString();
            const bool where = engine.UltimaConsulta().contains(") q WHERE ");
            pushed += where;
            // Only a plain column of the table goes to the server: a collated
            // text, a number.
            const bool plain = QByteArray(kind[0]) == "collated" || QByteArray(kind[0]) == "char" ||
                               (QByteArray(kind[0]) == "uncollated" && QByteArray(formula).startsWith("{P.N}"));
            if (!plain) {
                EXPECT_FALSE(where) << kind[0] << ": " << formula;
            }
        }
    }
    EXPECT_GE(pushed, 20);  // the plain columns' comparisons did go to the server
}

TEST_F(SelectionInSql, ASubReportFetchesOnlyTheRowsLinkedToTheSelectedRows) {
    db.exec("INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) VALUES ('1.1.01', 'ADM', '2021-06-01'), "
            "('2.1.01', 'VTA', '2021-06-01'), ('2.1.01 ', 'PRD', '2021-06-02'), ('9.9.99', 'ADM', '2021-06-03'), "
            "('3.3.03', 'ADM', '2021-06-01')");
    QStringList ran;
    RunQueriesOn(db, &ran);
    const auto print = [&](const QString& subQuery, const QString& formula, bool byDayToo = false) {
        QJsonObject o = QJsonDocument::fromJson(QStringLiteral(R"({"formato": "tresquel-reporte", "version": 1,
          "titulo": "Prueba", "consulta": "%1",
          "columnas": [{"campo": "MV_ASIENTOS.ID", "titulo": "N", "ancho": 600}],
          "subreportes": [{"nombre": "CC", "consulta": "",
            "columnas": [{"campo": "C.CCosto", "titulo": "", "ancho": 600}],
            "enlace": [{"principal": "MV_ASIENTOS.CUENTA", "subreporte": "C.Cuenta"}]}]})")
                                                    .arg(Query())
                                                    .toUtf8())
                            .object();
        QJsonArray subs = o["subreportes"].toArray();
        QJsonObject sub = subs[0].toObject();
        sub["consulta"] = subQuery;
        if (byDayToo) {
            QJsonArray links = sub["enlace"].toArray();
            links << QJsonObject{{"principal", "MV_ASIENTOS.FECHA"}, {"subreporte", "C.Fecha"}};
            sub["enlace"] = links;
        }
        subs[0] = sub;
        o["subreportes"] = subs;
        ran.clear();
        const auto r = engine.Prepare(folder.write("cc.rpt", QJsonDocument(o).toJson()), {}, formula, {}, {"CC"});
        QStringList centres;
        for (const auto& row : r.subreports[0].rows) centres << row[0].toString();
        centres.sort();  // the query has no order of its own
        return centres;
    };
    // NC entries: accounts 9.9.99 and 2.1.01 (padded alike once).
    const QString plain = "SELECT Cuenta AS [C.Cuenta], CCosto AS [C.CCosto] FROM AC_CUENTASDIARIO_CCOSTO";
    EXPECT_EQ(print(plain, "{MV_ASIENTOS.TC} = 'NC'"), QStringList({"ADM", "PRD", "VTA"}));
    EXPECT_TRUE(ran.last().endsWith("\n) q WHERE q.[C.Cuenta] IN ('9.9.99', '2.1.01')")) << ran.last().toStdString();
    // Nothing selected: nothing fetched.
    EXPECT_TRUE(print(plain, "{MV_ASIENTOS.TC} = 'XX'").isEmpty());
    EXPECT_TRUE(ran.last().endsWith("\n) q WHERE 1 = 0")) << ran.last().toStdString();
    // A link the server compares otherwise: the whole query, linked by the report.
    const QString computed = "SELECT Cuenta || '' AS [C.Cuenta], CCosto AS [C.CCosto] FROM AC_CUENTASDIARIO_CCOSTO";
    EXPECT_EQ(print(computed, "{MV_ASIENTOS.TC} = 'NC'").size(), 5);
    EXPECT_EQ(ran.last(), computed);

    // Linked by account and day too (the report links dates by their day):
    // the NC entries are 9.9.99 on 2021-06-15 and 2.1.01 on 2021-06-22. The
    // day is looked up in the server's form, and the rows whose stored date
    // the server does not give in that form ("22/06/2021", the number
    // 20210615) come too, for the report to read; so does a row of the other
    // entry's day, which the report links to nothing.
    db.exec("DELETE FROM AC_CUENTASDIARIO_CCOSTO");
    db.exec("INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) VALUES ('9.9.99', 'A1', '2021-06-15'), "
            "('9.9.99', 'A2', '2021-06-15 23:59:59.999'), ('9.9.99', 'A3', '20210615'), "
            "('9.9.99', 'A4', '2021-06-15T08:00'), ('9.9.99', 'A5', '2021-06-22'), ('9.9.99', 'A6', '2021-06-16'), "
            "('2.1.01 ', 'B1', '2021-06-22 00:00:00'), ('2.1.01', 'B2', '22/06/2021'), "
            "('1.1.01', 'C1', '2021-06-15')");
    const QString dated = "SELECT Cuenta AS [C.Cuenta], CCosto AS [C.CCosto], Fecha AS [C.Fecha] "
                          "FROM AC_CUENTASDIARIO_CCOSTO";
    EXPECT_EQ(print(dated, "{MV_ASIENTOS.TC} = 'NC'", true),
              QStringList({"A1", "A2", "A3", "A4", "A5", "B1", "B2"}));
    EXPECT_TRUE(ran.last().endsWith(
        "\n) q WHERE q.[C.Cuenta] IN ('9.9.99', '2.1.01') AND "
        "((q.[C.Fecha] >= CONVERT(datetime, '20210615', 112) AND q.[C.Fecha] < CONVERT(date, '20210616', 112)) OR "
        "(q.[C.Fecha] >= CONVERT(datetime, '20210622', 112) AND q.[C.Fecha] < CONVERT(date, '20210623', 112)) OR "
        "(q.[C.Fecha] NOT LIKE '____-__-__ __:__:__' AND (CONVERT(varchar(10), q.[C.Fecha], 23) IN ('2021-06-15', "
        "'2021-06-22') OR CONVERT(varchar(10), q.[C.Fecha], 23) NOT LIKE '____-__-__')))"))
        << ran.last().toStdString();
}

namespace {

// A report of the main rows' M.ID with the sub-report S (its L.N under
// each main row) linked by `links`.
QJsonObject LinkedReport(const QString& mainQuery, const QString& subQuery, const QJsonArray& links) {
    return QJsonObject{
        {"formato", "tresquel-reporte"},
        {"version", 1},
        {"titulo", "Prueba"},
        {"consulta", mainQuery},
        {"columnas", QJsonArray{QJsonObject{{"campo", "M.ID"}, {"titulo", "N"}, {"ancho", 600}}}},
        {"subreportes",
         QJsonArray{QJsonObject{{"nombre", "S"},
                                {"consulta", subQuery},
                                {"columnas", QJsonArray{QJsonObject{{"campo", "L.N"}, {"titulo", ""}, {"ancho", 2000}}}},
                                {"enlace", links}}}}};
}

// The columns of a query on `db`, as the engine learns them.
report::ColumnsOf ColumnsOn(testing_support::TestDatabase& db) {
    return [&db](const QString& sql) {
        ado::Recordset rs;
        rs.Open(sql, db.connection(), ado::adOpenStatic, ado::adLockReadOnly);
        QList<ado::FieldInfo> columns;
        for (int i = 0; i < rs.FieldCount(); ++i) columns << rs.Info(i);
        return columns;
    };
}

}  // namespace

// A link on a date takes the sub-report rows of the main row's day, at any
// time of it and however the day is stored; the same rows whether the link
// goes to the server or every row is fetched and linked by the report.
TEST_F(ReportTest, ADateLinkTakesTheRowsOfItsDayTheSamePushedOrNot) {
    db.exec("CREATE TABLE M (ID INTEGER PRIMARY KEY, K VARCHAR(10) COLLATE SQLSERVER_CI, D DATETIME)");
    db.exec("INSERT INTO M VALUES (1, 'A', '2021-06-15 09:30:00'), (2, 'B', '2021-06-22')");
    db.exec("CREATE TABLE L (N VARCHAR(20), K VARCHAR(10) COLLATE SQLSERVER_CI, D DATETIME)");
    db.exec("INSERT INTO L VALUES ('a0930', 'A', '2021-06-15 09:30:00'), ('a1700', 'A', '2021-06-15 17:00:00'), "
            "('a-blancos', 'A', '  2021-06-15'), ('a-barras', 'A', '15/06/2021'), ('a-T', 'A', '2021-06-15T08:00'), "
            "('a-16', 'A', '2021-06-16 09:30:00'), ('a-numero', 'A', 20210615), ('a-nulo', 'A', NULL), "
            "('a-basura', 'A', 'mañana'), ('b-blancos', 'B', '  2021-06-22 23:59:59'), ('b-barras', 'B', '22/6/2021'), "
            "('b-15', 'B', '2021-06-15'), ('x', 'X', '2021-06-15')");
    QStringList ran;
    RunQueriesOn(db, &ran);
    // The sub-report rows each main row shows, by name.
    const auto shown = [&](const QString& subQuery, bool byAccountToo) {
        QJsonArray links{QJsonObject{{"principal", "M.D"}, {"subreporte", "L.D"}}};
        if (byAccountToo) links.prepend(QJsonObject{{"principal", "M.K"}, {"subreporte", "L.K"}});
        const QJsonObject o = LinkedReport("SELECT ID AS [M.ID], K AS [M.K], D AS [M.D] FROM M", subQuery, links);
        ran.clear();
        const report::PreparedReport r =
            engine.Prepare(folder.write("fechas.rpt", QJsonDocument(o).toJson()), {"+{M.ID}"}, {}, {}, {"S"});
        QStringList out, names;
        for (const report::PlanPage& page : report::FilePlan(r).pages)
            for (const report::PlanBlock& b : page.blocks) {
                if (b.kind != report::PlanBlock::Detail && b.kind != report::PlanBlock::SubDetail) continue;
                if (b.kind == report::PlanBlock::Detail && !names.isEmpty()) {
                    names.sort();  // the sub-report's own order is the query's
                    out << names.join(u' ');
                    names.clear();
                }
                names << b.texts.value(0).text;
            }
        names.sort();
        out << names.join(u' ');
        return out.join(QStringLiteral(" | "));
    };
    const QString plain = "SELECT N AS [L.N], K AS [L.K], D AS [L.D] FROM L";
    // A union: the server could compare its parts otherwise, so nothing is pushed.
    const QString whole = plain + " UNION ALL SELECT N, K, D FROM L WHERE 1 = 0";
    const QString expected[] = {"1 a-T a-barras a-blancos a0930 a1700 | 2 b-barras b-blancos",
                                "1 a-T a-barras a-blancos a0930 a1700 b-15 x | 2 b-barras b-blancos"};
    for (const bool byAccountToo : {true, false}) {
        SCOPED_TRACE(byAccountToo ? "cuenta y fecha" : "fecha");
        EXPECT_EQ(shown(plain, byAccountToo).toStdString(), expected[byAccountToo ? 0 : 1].toStdString());
        EXPECT_TRUE(ran.last().contains("q.[L.D] >= CONVERT(datetime, '20210615', 112)")) << ran.last().toStdString();
        EXPECT_EQ(shown(whole, byAccountToo).toStdString(), expected[byAccountToo ? 0 : 1].toStdString());
        EXPECT_EQ(ran.last(), whole);
    }
}

// A date link of more days than one list holds: the rows whose stored date
// is in another form than the server's ("11/01/2020", "2020-1-12", the day
// alone) come once, in one list, and link as the report links them; the
// same rows under each main row as when every row is fetched.
TEST_F(ReportTest, ADateLinkOfManyDaysFetchesEachOddlyStoredRowOnce) {
    db.exec("CREATE TABLE M (ID INTEGER PRIMARY KEY, D DATETIME)");
    db.exec("CREATE TABLE L (N VARCHAR(20), D DATETIME)");
    QStringList mains, subs;
    const QDate first(2020, 1, 1);
    for (int i = 0; i < 620; ++i) {
        const QDate day = first.addDays(i);
        mains << QStringLiteral("(%1, '%2 10:00:00')").arg(i).arg(day.toString(Qt::ISODate));
        subs << QStringLiteral("('d%1', '%2 08:15:00')").arg(i).arg(day.toString(Qt::ISODate));
    }
    subs << "('barras', '11/01/2020')" << "('barras-tarde', '15/08/2021')" << "('solo-dia', '2021-08-30')"
         << "('con-T', '2020-02-03T07:00')" << "('basura', 'mañana')" << "('fuera', '2023-01-01 00:00:00')";
    db.exec("INSERT INTO M VALUES " + mains.join(", "));
    db.exec("INSERT INTO L VALUES " + subs.join(", "));
    QStringList ran;
    RunQueriesOn(db, &ran);
    const auto shown = [&](const QString& subQuery) {
        const QJsonObject o = LinkedReport("SELECT ID AS [M.ID], D AS [M.D] FROM M", subQuery,
                                           QJsonArray{QJsonObject{{"principal", "M.D"}, {"subreporte", "L.D"}}});
        ran.clear();
        const report::PreparedReport r =
            engine.Prepare(folder.write("dias.rpt", QJsonDocument(o).toJson()), {"+{M.ID}"}, {}, {}, {"S"});
        // "main: its sub-report rows, sorted" (their own order is the query's).
        QStringList out, under;
        const auto close = [&] {
            under.sort();
            if (!out.isEmpty()) out.last() += u':' + under.join(u' ');
            under.clear();
        };
        for (const report::PlanPage& page : report::FilePlan(r).pages)
            for (const report::PlanBlock& b : page.blocks) {
                if (b.kind == report::PlanBlock::Detail) {
                    close();
                    out << b.texts.value(0).text;
                } else if (b.kind == report::PlanBlock::SubDetail) {
                    under << b.texts.value(0).text;
                }
            }
        close();
        return out;
    };
    const QString plain = "SELECT N AS [L.N], D AS [L.D] FROM L";
    const auto lists = [&] { return ran.filter(QStringLiteral("CONVERT(datetime")).size(); };
    const QStringList pushed = shown(plain);
    EXPECT_EQ(lists(), 2) << "two lists of days";
    const QStringList whole = shown(plain + " UNION ALL SELECT N, D FROM L WHERE 1 = 0");
    EXPECT_EQ(lists(), 0);
    EXPECT_EQ(pushed.join(u' ').toStdString(), whole.join(u' ').toStdString());
    const QString all = pushed.join(u' ');
    for (const char* odd : {"10:barras d10", "33:con-T d33", "592:barras-tarde d592", "607:d607 solo-dia", "619:d619"})
        EXPECT_EQ(all.count(QLatin1String(odd)), 1) << odd;
    EXPECT_FALSE(all.contains("fuera"));

    // Only the linked days come: with every seventh day left out of the
    // main rows, none of that day's rows is fetched.
    report::LinkValues days{"L.D", {}};
    for (int i = 0; i < 620; ++i)
        if (i % 7 != 3) days.values << QDateTime(first.addDays(i), QTime(10, 0));
    QStringList fetched;
    for (const QString& sql : report::QueriesForLinks(plain, {days}, ColumnsOn(db))) {
        ado::Recordset rs;
        rs.Open(sql, db.connection(), ado::adOpenStatic, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) fetched << rs.Fields("L.N").Value().toString();
    }
    for (int i = 0; i < 620; ++i) EXPECT_EQ(fetched.count(QStringLiteral("d%1").arg(i)), i % 7 != 3 ? 1 : 0) << i;
}

// Many values on two links: the queries split them into lists of at most
// 500, and every linked row comes back exactly once.
TEST_F(ReportTest, LinkValuesSplitIntoQueriesThatNeverFetchARowTwice) {
    db.exec("CREATE TABLE L (K VARCHAR(10) COLLATE SQLSERVER_CI, D DATETIME, N INTEGER)");
    QStringList rows;
    for (int i = 0; i < 3000; ++i)
        rows << QStringLiteral("('K%1', '%2', %3)")
                    .arg(i % 1300, 4, 10, QChar(u'0'))
                    .arg(QDate(2020, 1, 1).addDays(i % 700).toString(Qt::ISODate))
                    .arg(i);
    db.exec("INSERT INTO L VALUES " + rows.join(", "));
    // Main rows: accounts K0000..K1199, each on the day of its first row.
    report::LinkValues keys{"L.K", {}}, days{"L.D", {}};
    QSet<QString> wanted;
    for (int i = 0; i < 1200; ++i) {
        keys.values << QStringLiteral("K%1").arg(i, 4, 10, QChar(u'0'));
        days.values << QDateTime(QDate(2020, 1, 1).addDays(i % 700), QTime(9, 30));
    }
    const QString query = "SELECT K AS [L.K], D AS [L.D], N AS [L.N] FROM L";
    const report::ColumnsOf columnsOf = ColumnsOn(db);
    const QStringList queries = report::QueriesForLinks(query, {keys, days}, columnsOf);
    ASSERT_GE(queries.size(), 3);
    QList<int> fetched;
    for (const QString& sql : queries) {
        // Every list of values holds at most 500.
        for (const QString& list : sql.split(QStringLiteral(" IN (")).mid(1))
            EXPECT_LE(list.section(u')', 0, 0).count(u','), 499);
        ado::Recordset rs;
        rs.Open(sql, db.connection(), ado::adOpenStatic, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) fetched << rs.Fields("L.N").Value().toInt();
    }
    // Row i has account i % 1300 and day i % 700: linked when the account
    // is below 1200 and the day is that account's.
    QList<int> linked;
    for (int i = 0; i < 3000; ++i)
        if (i % 1300 < 1200 && i % 700 == (i % 1300) % 700) linked << i;
    QSet<int> unique(fetched.begin(), fetched.end());
    EXPECT_EQ(unique.size(), fetched.size()) << "a row fetched twice";
    for (int i : linked) EXPECT_TRUE(unique.contains(i)) << i;
    // A link that does not qualify (a date on a text column) leaves the
    // other to the server; none that qualifies: the whole query.
    report::LinkValues wrongKind{"L.K", days.values};
    EXPECT_EQ(report::QueriesForLinks(query, {wrongKind, keys}, columnsOf).size(), 3);
    EXPECT_TRUE(report::QueriesForLinks(query, {wrongKind}, columnsOf).isEmpty());
}
