// Every shipped form filled twice: with the widest value each source column
// of db/schema.sql holds, and with real long names and codes. The job
// prints, every value reads back whole, nothing is cut with "…" where the
// column does not ask for it, no two texts overlap and each stays in its
// place; amounts, dates and codes stay on one line.
#include "platform/report/page_plan.h"
#include "platform/report/report_engine.h"
#include "platform/report/saved_report.h"
#include "report_fixture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace report_test;

namespace {

// The declared sizes of db/schema.sql's columns.
class Schema {
public:
    // Reads the whole schema once, and Size searches that text on each call. If the file can't be
    // opened the text stays empty, so each Size lookup fails its expectation and gives 0.
    Schema() {
        QFile f(testing_support::SourceDir() + QStringLiteral("/db/schema.sql"));
        f.open(QIODevice::ReadOnly);
        text_ = QString::fromUtf8(f.readAll());
    }

    // CHAR(n) / VARCHAR(n): n; DECIMAL(p,s): p - s whole digits.
    int Size(const QString& table, const QString& column) const {
        // The lazy match ends at the first line that starts with ");", so the brackets of types
        // such as CHAR(13) inside the body don't end it early. The dot has to match line breaks
        // because the body spans many lines.
        const QRegularExpression create(QStringLiteral("CREATE TABLE %1 \\((.*?)\\n\\);").arg(table),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
        QString where = create.match(text_).captured(1);
        // Columns added after the table's creation count too. The match stops at the semicolon,
        // which keeps one statement from running into the next.
        const QRegularExpression altered(QStringLiteral("ALTER TABLE %1 ADD COLUMN ([^;]*);").arg(table),
                                         QRegularExpression::CaseInsensitiveOption);
        // Each added column goes on a line of its own, because the type pattern below accepts a
        // column name only at the start of a line.
        for (auto it = altered.globalMatch(text_); it.hasNext();) where += u'\n' + it.next().captured(1);
        // Anchoring at the start of a line keeps a column from being found as the tail of a longer
        // name. Square brackets around the name are allowed, and the scale of a DECIMAL is
        // optional.
        const QRegularExpression type(
            QStringLiteral("(?:^|\\n)\\s*\\[?%1\\]?\\s+(?:VAR)?(CHAR|DECIMAL)\\((\\d+)(?:,(\\d+))?\\)").arg(column),
            QRegularExpression::CaseInsensitiveOption);
        // The first match wins, so a column in the CREATE TABLE body comes before one of the same
        // name that was added later.
        const auto m = type.match(where);
        // EXPECT rather than ASSERT, because this method returns a value. An unknown column marks
        // the test as failed and the lookup goes on with 0, for which Words and Code give an empty
        // text.
        EXPECT_TRUE(m.hasMatch()) << table.toStdString() << "." << column.toStdString();
        // DECIMAL(16,2) gives 16 - 2 = 14 whole digits and VARCHAR(50) gives 50. A DECIMAL without
        // a scale subtracts 0, since an empty capture converts to 0.
        return m.captured(1).compare(u"DECIMAL", Qt::CaseInsensitive) == 0 ? m.captured(2).toInt() - m.captured(3).toInt()
                                                                           : m.captured(2).toInt();
    }

    // Real words up to the column's size.
    QString Text(const QString& table, const QString& column) const { return Words(Size(table, column)); }
    // Digits up to the column's size.
    QString Code(const QString& table, const QString& column) const {
        QString out;
        // The digits run 1, 2, ... 9, 0, 1, so a code never starts with a zero: size 12 gives
        // "123456789012". With no blanks in it, a code too wide for its place can only be broken
        // between digits.
        for (int i = 0; i < Size(table, column); ++i) out += QChar(u'0' + (i + 1) % 10);
        return out;
    }
    // The most negative amount of a DECIMAL column, with cents that a
    // double holds exactly at that size.
    QString Amount(const QString& table, const QString& column) const {
        // With 14 whole digits this gives "-99999999999999.50". The decimal point suits SQL number
        // literals; Grouped and Plain turn it into the printed or stored form.
        return QStringLiteral("-%1.50").arg(QString(Size(table, column), u'9'));
    }

    // Repeats the names until they cover the size, then cuts to exactly that many characters. Size
    // 0 gives an empty text.
    static QString Words(int size) {
        static const QString names = QStringLiteral(
            "Distribuidora Mayorista del Litoral y Cuyo Sociedad Anonima Supermercados Cooperativos del Noroeste "
            "Argentino Limitada ");
        QString out;
        while (out.size() < size) out += names;
        out.truncate(size);
        // A blank at the end would not show in print, and the value would be one character
        // narrower than the column allows. Words(14) cuts to "Distribuidora " and becomes
        // "Distribuidoraa".
        if (out.endsWith(u' ')) out[size - 1] = u'a';
        return out;
    }

private:
    QString text_;
};

// A value the form must show: whole when the lines are joined; `oneLine`
// for amounts, dates and codes, which are never split.
struct Shown {
    QString text;
    // When set, the value must also appear unbroken in the raw text, with its own blanks:
    // "31/12/2026 23:59" fails if the time moves to the next line. When false, only the comparison
    // without whitespace applies.
    bool oneLine = false;
};

// One print job: the rows to load into an empty database, what is passed to the engine and what
// must come out. The last two lists default to empty, so most fills leave them out.
struct Fill {
    const char* form;
    const char* kind;  // "anchos" or "nombres"
    // Run in this order, each entry as one statement.
    QStringList sql;
    QList<Shown> shown;
    QStringList formulas;
    // Only the first two entries are passed on to the print call.
    QStringList subreports = {};
    // Written as the report definition names its fields, table and column, as in
    // "V_MV_FALTANTES.Usuario"; any other spelling matches no column and so permits no cut.
    QStringList cutColumns = {};  // fields whose texts may end in "…"
};

// Fills %1, %2 and so on in order, doubling single quotes so that a name with an apostrophe stays
// inside its literal. A marker that occurs several times gets the same value everywhere. The
// arguments must not contain a marker such as "%2" themselves, because a later argument would
// replace it.
QString Sql(QString text, const QStringList& args) {
    for (const QString& a : args) text = text.arg(QString(a).replace(u'\'', QStringLiteral("''")));
    return text;
}

// "-99999999999999.50" as es-AR prints it with "#,##0.00".
QString Grouped(const QString& amount) {
    // Drops the first character as the minus sign, so the amount must be negative and have a
    // decimal point.
    QString digits = amount.mid(1).section(u'.', 0, 0);
    // Works from the right, so the positions still to come don't shift. The 14 digits of the
    // example get points at 11, 8, 5 and 2, giving "-99.999.999.999.999,50". Stopping above 0
    // avoids a leading point when the digit count is a multiple of three.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u'.');
    return u'-' + digits + u',' + amount.section(u'.', 1);
}
// No thousands separators: "-99999999999999.50" becomes "-99999999999999,50", the form in which
// amounts are put into the text columns of Aux_MV_Cpte.
QString Plain(const QString& amount) { return QString(amount).replace(u'.', u','); }

// The forms print it cut as 4, 8 and 1 characters, which is why the expected texts below include
// "9999-99999999-M" and "99999999". Changing it means changing those texts too.
const char* kId = "999999999999M";

// Builds the fills form by form, each group once with the column sizes and once with real names.
// The rows must agree on their linking codes, and each expected text follows from the values
// inserted beside it.
QList<Fill> Fills() {
    const Schema s;
    QList<Fill> out;
    const QString company = Schema::Words(s.Size("V_TA_UNIDADNEGOCIO", "razon_social"));
    const QString longCompany = QStringLiteral("Distribuidora Mayorista del Litoral y Cuyo Sociedad Anonima");
    const QString longCustomer = QStringLiteral("Supermercados Cooperativos del Noroeste Argentino Limitada");
    const QString letters = Schema::Words(250);  // the amount in words has no declared size
    // Shared by the sales forms and the receipt. The company name is added for each fill, because
    // it differs between the two kinds.
    const QStringList companyFormulas = {
        "Direccion = 'Avenida Presidente Roque Saenz Peña 1234  Piso 12 Departamento B'",
        "Localidad= 'San Fernando del Valle de Catamarca'", "CodigoPostal= 'K4700ABC'",
        "Telefono= 'Telefono:0383 4123456 / 0383 4654321'", "Condicion IVA= 'IVA:Responsable Inscripto'",
        "CUIT= 'CUIT:30-71234567-9'", "Encabezado = 'ORIGINAL'", "PieDePagina = 'Su pago: Efectivo 1234567,89'"};

    // The sales voucher forms over the print table and the voucher.
    for (const bool widest : {true, false}) {
        const QString customer = widest ? s.Text("VT_CLIENTES", "RAZON_SOCIAL") : longCustomer;
        const QString code = widest ? s.Code("V_MV_CPTEINSUMOS", "IdArticulo") : QStringLiteral("7791234567890");
        const QString description = widest ? s.Text("V_MV_CPTEINSUMOS", "Descripcion")
                                           : QStringLiteral("Yerba mate con palo elaborada paquete de medio kilo");
        const QString unit = widest ? s.Text("V_MV_CPTEINSUMOS", "IdUnidad") : QStringLiteral("UNID");
        // Stored as text with a decimal comma. The check looks for it as a part of the output, so
        // "1234,5" is also found in "1234,50".
        const QString quantity = widest ? QStringLiteral("-99999999999999,8") : QStringLiteral("1234,5");
        // The widest amount goes in without separators and the real one already grouped; both are
        // expected grouped in print, as shownAmount below sets out.
        const QString amount = widest ? Plain(s.Amount("V_MV_CPTEINSUMOS", "Total")) : QStringLiteral("1.234.567,89");
        const QString lot = widest ? Schema::Words(50) : QStringLiteral("L-2026-0012345");
        // Goes into the statement as an unquoted number, so it keeps the decimal point; the
        // grouped form with a comma is only for the comparison.
        const QString total = widest ? s.Amount("V_MV_CPTE", "Importe") : QStringLiteral("1234567.89");
        const QString document = widest ? s.Code("V_MV_CPTE", "documentonumero") : QStringLiteral("30-71234567-9");
        const QString condition = widest ? s.Text("TA_CONDIVA", "DESCRIPCION") : QStringLiteral("Responsable Inscripto");
        const QString account = widest ? s.Code("V_MV_CPTE", "CUENTA") : QStringLiteral("C001");
        const QString cae = widest ? s.Code("V_MV_CPTE_ELECTRONICOS", "CAE") : QStringLiteral("74123456789012");
        // The rows hang together by codes: '1' ties the tax condition to the voucher, the account
        // ties the customer to it, and kId ties the voucher, its item, the print row and the CAE.
        // The item's total of 1210 with 21% tax gives 1210 / 1.21 = 1000 net and 210 tax, the two
        // figures expected in lines.
        const QStringList sql = {
            "INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', '" + condition + "')",
            Sql("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('%1', '%2')", {account, customer}),
            Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Importe, CUENTA, CodCpteAfip, "
                "documentonumero, CondicionIva) VALUES ('FC', '%1', 0, '2026-12-31', %2, '%3', 99, '%4', '1')",
                {kId, total, account, document}),
            Sql("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Cantidad, Total, AlicIVA) "
                "VALUES ('FC', '%1', 0, '%2', 1, 1210, 21)",
                {kId, code}),
            Sql("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, "
                "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, IMPORTEENLETRAS, IDARTICULO) VALUES ('FC', 'PUESTO', "
                "'IN', '%1', 0, '%2', '%3', '%4', '%5', '%6', '%6', '%6', '%7', '%8', '%2')",
                {kId, code, description, unit, quantity, amount, lot, letters}),
            Sql("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE, VencimientoCAE) VALUES ('FC', '%1', '%2', "
                "'2026-12-31')",
                {kId, cae})};
        const QString shownTotal = widest ? Grouped(total) : QStringLiteral("1.234.567,89");
        // Quantity and amounts as their masks print them ("0.00##", "#,##0.00##").
        const QString shownAmount = widest ? Grouped(s.Amount("V_MV_CPTEINSUMOS", "Total")) : amount;
        // The order matters: the first six are the values of the item line, and NP takes just
        // those with mid(0, 6), leaving out the tax figures. A code or lot of full column width
        // may wrap, so it has to stay on one line only with the real values.
        const QList<Shown> lines = {{code, !widest}, {description}, {unit, true}, {quantity, true}, {shownAmount, true},
                                    {lot, !widest}, {"Neto gravado: $ 1.000,00"}, {"IVA 21%: $ 210,00"}};
        // The order matters here too: eFC-A skips the telephone, the entry at index 3.
        const QList<Shown> heads = {{widest ? company : longCompany}, {"Avenida Presidente Roque Saenz Peña 1234"},
                                    {"San Fernando del Valle de Catamarca"}, {"Telefono:0383 4123456 / 0383 4654321"},
                                    {"CUIT:30-71234567-9", true}};
        const QStringList formulas = QStringList{"NombreEmpresa = '" + (widest ? company : longCompany) + "'"} +
                                     companyFormulas;
        const char* kind = widest ? "anchos" : "nombres";
        // The three forms reuse the same statements; this works because each fill gets a database
        // of its own.
        out << Fill{"FC", kind, sql, lines + heads + QList<Shown>{{"Importe Total: $ " + shownTotal}}, formulas};
        out << Fill{"NP", kind, sql, lines.mid(0, 6) + heads, formulas};
        // "Comp. Nro" expects only the eight middle digits of kId, and the date is the one given
        // to both the voucher and its CAE.
        out << Fill{"eFC-A", kind, sql,
                    lines + heads.mid(0, 3) + heads.mid(4) +
                        QList<Shown>{{"Señor(es): " + customer},
                                     {document, true},
                                     {"Condición frente al IVA: " + condition},
                                     {account, true},
                                     {"Comp. Nro: 99999999"},
                                     {"Importe Total: $ " + shownTotal},
                                     {"Son: " + letters},
                                     {cae, true},
                                     {"31/12/2026", true}},
                    formulas};
    }

    // The receipt: the applied vouchers on the left, the payment means on the right.
    for (const bool widest : {true, false}) {
        const QString customer = widest ? s.Text("VT_CLIENTES", "RAZON_SOCIAL") : longCustomer;
        const QString number = widest ? s.Code("MV_ASIENTOS", "NROCOMPROBANTEBANCARIO") : QStringLiteral("0110599520000001234567");
        // The drawer's CUIT joined as the receipt builder joins it.
        const QString drawer = widest ? number + " (" + s.Text("MV_ASIENTOS", "tj_observaciones") + ")"
                                      : QStringLiteral("12345678 (30/71234567/9)");
        // Code and name are joined into one text before they are stored, so the pair has to fit,
        // or wrap, in a single column.
        const QString bank = widest ? s.Code("V_TA_BANCOS", "IDBANCO") + "-" + s.Text("V_TA_BANCOS", "DESCRIPCION")
                                    : QStringLiteral("011-Banco de la Nación Argentina");
        // The receipt is expected to print this text as stored, without adding separators, unlike
        // the amounts of the sales forms.
        const QString amount = widest ? Plain(s.Amount("MV_ASIENTOS", "IMPORTE")) : QStringLiteral("1234567,89");
        const QString account = widest ? s.Code("V_MV_CPTE", "CUENTA") : QStringLiteral("C001");
        // The first print row fills both sides of the receipt. The second has payment columns
        // only, so the left side has no value there. Its instalment count is the smallest 32-bit
        // integer, the longest in print with 11 characters.
        const QStringList sql = {
            Sql("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL) VALUES ('%1', '%2')", {account, customer}),
            Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, Fecha, CUENTA) VALUES ('CB', '%1', '2026-12-31', '%2')",
                {kId, account}),
            Sql("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA9, "
                "COLUMNA3, COLUMNA11, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8) VALUES ('CB', 'PUESTO', '1', "
                "'%1', 0, '2026-12-31', 'NCCP-%1', '%2', '%2', '%2', 'Cheque de terceros(Propio)', '%3', '%4', "
                "'2026-12-31', '%2')",
                {kId, amount, number, bank}),
            Sql("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA4, COLUMNA5, COLUMNA6, "
                "COLUMNA7, COLUMNA8) VALUES ('CB', 'PUESTO', '1', '%1', 0, 'Cheque de terceros', '%2', '%3', "
                "' Nº Cuotas -2147483648', '%4')",
                {kId, drawer, bank, amount})};
        // The total of the payment means and the amount in words come from formulas, not from the
        // rows, so they need not add up with the amounts above.
        out << Fill{"CB",
                    widest ? "anchos" : "nombres",
                    sql,
                    {{"NCCP-999999999999M", true},
                     {amount, true},
                     {number, true},
                     {drawer},
                     {bank},
                     {"Nº Cuotas -2147483648"},
                     {"Recibimos de: " + customer},
                     {"Cliente: " + account},
                     {widest ? company : longCompany},
                     {"la suma de " + letters},
                     {"Total valores: 1.234.567,89"}},
                    QStringList{"NombreEmpresa = '" + (widest ? company : longCompany) + "'",
                                "Prm_ImporteEnLetras = '" + letters + "'", "Prm_Concepto = 'Cobranza de facturas'",
                                "Prm_ImporteMP = '1.234.567,89'"} +
                        companyFormulas};
    }

    // The purchase voucher with its lots and observations.
    for (const bool widest : {true, false}) {
        const QString supplier = widest ? s.Text("VT_PROVEEDORES", "RAZON_SOCIAL") : longCompany;
        const QString account = widest ? s.Code("C_MV_CPTE", "CUENTA") : QStringLiteral("2110001");
        const QString code = widest ? s.Code("C_MV_CPTEINSUMOS", "IdArticulo") : QStringLiteral("7791234567890");
        // Used for the voucher, the item's quantity, price and total and the lot's quantity, so
        // several numeric columns of one line are full at once.
        const QString amount = widest ? s.Amount("C_MV_CPTEINSUMOS", "Total") : QStringLiteral("1234567.89");
        const QString serial = widest ? s.Code("C_MV_CPTESERIES", "Nro_Serie") : QStringLiteral("SN-000123456");
        const QString lot = widest ? s.Text("C_MV_CPTESERIES", "Nro_Lote") : QStringLiteral("L-2026-0012345");
        const QString remark = widest ? s.Text("C_MV_CPTE_Observ", "Observacion") : QStringLiteral("Entregar por la mañana");
        const QString type = widest ? s.Text("V_TA_CPTE", "Descripcion") : QStringLiteral("Factura de compra");
        const QString description = widest ? s.Text("C_MV_CPTEINSUMOS", "Descripcion") : QStringLiteral("Harina 000");
        const QString shown = widest ? Grouped(amount) : QStringLiteral("1.234.567,89");
        // The account links the supplier, 'FCC' the voucher type and the article code the lots.
        // The lots and the remark are printed by the two subreports named at the end; without
        // those names their values would not be looked for in the right job.
        out << Fill{"CpteCompras",
                    widest ? "anchos" : "nombres",
                    {Sql("INSERT INTO V_TA_CPTE (Codigo, Descripcion) VALUES ('FCC', '%1')", {type}),
                     Sql("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('%1', '%2')", {account, supplier}),
                     Sql("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('FCC', '%1', '%2', "
                         "'2026-12-31', %3)",
                         {kId, account, amount}),
                     Sql("INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, Cantidad, "
                         "Importe, AlicIVA, Total) VALUES ('FCC', '%1', '%2', '%3', 'UNID', %4, %4, 27, %4)",
                         {kId, code, description, amount}),
                     Sql("INSERT INTO C_MV_CPTESERIES (TC, IDCOMPROBANTE, IdArticulo, Nro_Serie, Nro_Lote, Vencimiento, "
                         "Cantidad) VALUES ('FCC', '%1', '%2', '%3', '%4', '2026-12-31', %5)",
                         {kId, code, serial, lot, amount}),
                     Sql("INSERT INTO C_MV_CPTE_Observ (TC, IDCOMPROBANTE, Observacion) VALUES ('FCC', '%1', '%2')",
                         {kId, remark})},
                    {{code, !widest},
                     {description},
                     {shown, true},
                     {"27,00", true},
                     {serial, !widest},
                     {lot, !widest},
                     {remark},
                     {type},
                     {"Proveedor: " + supplier},
                     {"Cuenta: " + account},
                     {"Nº 9999-99999999-M", true},
                     {"Total del comprobante: $ " + shown}},
                    {"NombreEmpresa = '" + (widest ? company : longCompany) + "'", "Localidad= 'Rosario'",
                     "CodigoPostal= 'S2000'", "Condicion IVA= 'IVA:Responsable Inscripto'", "CUIT= 'CUIT:30-71234567-9'",
                     "Direccion = 'Córdoba 1234'"},
                    {"RP_CPTESER", "RP_CpteObs"}};
    }

    // The accounting entries, on A4 and on an 80 mm roll.
    for (const bool widest : {true, false}) {
        const QString account = widest ? s.Code("MV_ASIENTOS", "CUENTA") : QStringLiteral("1.1.02");
        const QString name = widest ? s.Text("MA_CUENTAS", "Descripcion") : QStringLiteral("Valores a depositar");
        const QString detail = widest ? s.Text("MV_ASIENTOS", "Detalle") : QStringLiteral("Cobro FC 0001-00000045-A");
        const QString amount = widest ? s.Amount("MV_ASIENTOS", "IMPORTE") : QStringLiteral("1234567.89");
        const QString centre = widest ? s.Code("TA_CCOSTO", "CODIGO") : QStringLiteral("100");
        const QString centreName = widest ? s.Text("TA_CCOSTO", "DESCRIPCION") : QStringLiteral("Administración central");
        const QString shown = widest ? Grouped(amount) : QStringLiteral("1.234.567,89");
        // The entry carries branch, number and letter in separate columns, the same parts as kId.
        // The cost centre hangs on the account through AC_CUENTASDIARIO_CCOSTO.
        const QStringList sql = {
            Sql("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('%1', '%2')", {account, name}),
            Sql("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA) VALUES ('FC', "
                "'9999', '99999999', 'M', '%1', '%2', %3, '2026-12-31')",
                {account, detail, amount}),
            Sql("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('%1', '%2')", {centre, centreName}),
            Sql("INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) VALUES ('%1', '%2', '2026-12-31')",
                {account, centre})};
        // What all three forms below must show; each adds its own texts to it.
        const QList<Shown> shown3 = {{account, !widest}, {name}, {shown, true}, {widest ? company : longCompany}};
        const QStringList formulas = {"EMPRESA = '" + (widest ? company : longCompany) + "'"};
        const char* kind = widest ? "anchos" : "nombres";
        out << Fill{"Asientos", kind, sql, shown3 + QList<Shown>{{detail}, {"31/12/2026", true}}, formulas};
        // Only this form is given the subreport and is expected to show the centre and its name.
        out << Fill{"AsientoCCosto", kind, sql,
                    shown3 + QList<Shown>{{detail}, {centre, true}, {centreName}}, formulas, {"AsientoSueldosCC"}};
        // The roll is not checked for the detail or the date. The voucher number may wrap at its
        // blanks, as it is not marked for one line.
        out << Fill{"Asientos_80mm", kind, sql, shown3 + QList<Shown>{{"FC 9999-99999999 M"}}, formulas};
    }

    // The kitchen order on its roll.
    for (const bool widest : {true, false}) {
        const QString table = widest ? s.Text("V_MV_CPTE", "transporte") : QStringLiteral("Mesa 12");
        const QString waiter = widest ? s.Text("V_TA_VENDEDORES", "NOMBRE") : QStringLiteral("Juan Domingo Fernández");
        const QString dish = widest ? s.Text("V_MV_CPTEINSUMOS", "Descripcion")
                                    : QStringLiteral("Milanesa napolitana con papas fritas y ensalada mixta");
        // The dish text expected is the one on the voucher's item, not the article's own
        // 'Milanesa'. The quantity 999999.5 must print with two decimals, and '9' links the waiter
        // to the order.
        out << Fill{"COMANDA_COCINA",
                    widest ? "anchos" : "nombres",
                    {Sql("INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES ('9', '%1')", {waiter}),
                     Sql("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, transporte, IdVendedor) VALUES "
                         "('PD', '%1', 0, '2026-12-31 23:59', '%2', '9')",
                         {kId, table}),
                     "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, talledefault) VALUES ('1234567', 'Milanesa', 'C')",
                     Sql("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, DESCRIPCION, CANTIDAD) "
                         "VALUES ('PD', '%1', 0, '1234567', '%2', 999999.5)",
                         {kId, dish})},
                    {{"999999,50", true}, {dish}, {table}, {waiter}, {"Pedido: 999999999999M"}, {"31/12/2026 23:59", true}},
                    {}};
    }

    // The shortage list wraps its description; it keeps cutting its user.
    for (const bool widest : {true, false}) {
        const QString code = widest ? s.Code("V_MV_FALTANTES", "IdArticulo") : QStringLiteral("7791234567890");
        const QString supplier = widest ? s.Text("VT_PROVEEDORES", "RAZON_SOCIAL") : longCompany;
        const QString category = widest ? s.Text("V_TA_RUBROS", "DESCRIPCION") : QStringLiteral("Almacén y bebidas sin alcohol");
        const QString type = widest ? s.Text("V_TA_TIPOARTICULO", "DESCRIPCION") : QStringLiteral("Reventa");
        const QString description = widest ? s.Text("V_MV_FALTANTES", "Descripcion") : QStringLiteral("Yerba mate");
        // The blanks in '  99' and '  98' are part of the codes and must be the same in the
        // article row. The category, type and supplier are joined in without doubling quotes, so
        // they must hold no apostrophe. The user 'ADMIN' may be cut and is therefore not among the
        // expected texts.
        out << Fill{"TresquelManual",
                    widest ? "anchos" : "nombres",
                    {"INSERT INTO V_TA_RUBROS VALUES ('  99', '" + category + "')",
                     "INSERT INTO V_TA_TIPOARTICULO VALUES ('  98', '" + type + "')",
                     "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('0777', '" + supplier + "')",
                     Sql("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor) VALUES "
                         "('%1', '%2', '  99', '  98', '0777')",
                         {code, description}),
                     Sql("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES "
                         "('2026-12-31 23:59:00', '%1', '%2', 'ADMIN')",
                         {code, description})},
                    {{"31/12/2026 23:59", true}, {code, !widest}, {description}, {supplier}, {category}, {type},
                     {widest ? company : longCompany}},
                    {"empresa = '" + (widest ? company : longCompany) + "'"},
                    {},
                    {"V_MV_FALTANTES.Usuario"}};
    }
    return out;
}

// Has pdftotext write to standard output and waits up to a minute. If the tool can't be started
// the result is empty, and the test then reports each expected value as not found.
QString RawText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes out line and page breaks as well as blanks, so a value wrapped anywhere, even inside a
// word, compares equal: "Banco de la" and "Nación" on two lines become "BancodelaNación". Both
// sides of a comparison must go through it.
QString Joined(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The ink of a placed text.
QRectF Ink(const report::PagePlan& plan, const report::PlacedText& t, QPaintDevice* device) {
    // The device must be the one the plan was laid out on, or the widths would be in other units
    // than the positions. The rectangle spans the full line height and the advance width, not the
    // exact outline of the letters.
    const QFontMetricsF fm(plan.fonts[t.font], device);
    return QRectF(t.x, t.baseline - fm.ascent(), fm.horizontalAdvance(t.text), fm.ascent() + fm.descent());
}

}  // namespace

class FormFill : public ReportTest {};

// Prints each fill twice: as a PDF, whose extracted text shows whether the values arrive whole,
// and as a saved report, whose page plan gives the positions that the text can't show.
TEST_F(FormFill, EveryShippedFormPrintsTheWidestValuesAndLongNamesWhole) {
    engine.SetDestinoReporte(engine.ConstanteArchivo());
    // Names a folder for the pictures and texts of each job; when the variable is unset nothing is
    // kept.
    const QString keep = qEnvironmentVariable("TRESQUEL_FORMAS_PNG");  // kept for a look
    for (const Fill& f : Fills()) {
        // Adds form and kind to each failure below, whose own messages give only the value.
        SCOPED_TRACE(std::string(f.form) + " " + f.kind);
        // A new folder and database for each fill, so rows with the same codes never meet. The
        // folder is declared first and so outlives the database whose file it holds.
        testing_support::TempProgramFolder data;
        testing_support::TestDatabase base{data.file(QStringLiteral("formas.db"))};
        RunQueriesOn(base);
        for (const QString& q : f.sql) base.exec(q);
        // The list handed over ends with an empty entry, added here so that the fills need not
        // carry it; a form without formulas gets just that entry.
        engine.FijarFormulas(f.formulas + QStringList{QString()});
        // Both runs go through here and differ only in file type and path, so the plan checked
        // later belongs to the same job as the PDF. A subreport the fill doesn't name is passed as
        // an empty string.
        auto print = [&](int type, const QString& path) {
            engine.Opcion("PrintFileType", type);
            engine.Opcion("PrintFileName", path);
            engine.Imprimir(f.form, {}, "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            f.subreports.value(0), f.subreports.value(1));
        };
        const QString pdf = data.file(QStringLiteral("forma.pdf"));
        // A job that throws ends the whole test, including the fills still to come; the checks on
        // the values only record their failures and go on.
        ASSERT_NO_THROW(print(report::kTipoPdf, pdf));
        const QString raw = RawText(pdf), joined = Joined(raw);
        for (const Shown& v : f.shown) {
            EXPECT_TRUE(joined.contains(Joined(v.text))) << "missing: " << v.text.toStdString();
            if (v.oneLine) {
                // An amount broken as "1.234." and "567,89" passes the joined check above and is
                // caught only here.
                EXPECT_TRUE(raw.contains(v.text)) << "split: " << v.text.toStdString();
            }
        }
        if (!keep.isEmpty()) {
            PdfToPng(pdf, keep + "/" + f.form + "-" + f.kind, 1, 1);
            QFile out(keep + "/" + f.form + "-" + f.kind + ".txt");
            if (out.open(QIODevice::WriteOnly)) out.write(raw.toUtf8());
        }

        // The plan of the same job: every text inside its place, none over
        // another, and "…" only in the columns that cut.
        const QString saved = data.file(QStringLiteral("forma.rpt"));
        print(report::kTipoReporteGuardado, saved);
        const report::PreparedReport r = report::ReadSavedReport(saved);
        // The writer serves only as a device to measure on, and nothing is painted on it. The
        // buffer is declared first because the writer refers to it until it is destroyed.
        QBuffer scratch;
        QPdfWriter metrics(&scratch);
        // Has to come before the layout, which measures on this device. At 600 dots per inch the
        // half unit of tolerance used below is about 0.02 mm.
        metrics.setResolution(600);
        const report::PagePlan plan = report::LayOut(r, &metrics);
        // Placed texts know their column by index, so the field names are turned into indexes
        // here. For a fill with no cut columns the list stays empty and every "…" fails.
        QList<int> cutting;
        for (int c = 0; c < r.definition.columns.size(); ++c)
            if (f.cutColumns.contains(r.definition.columns[c].field)) cutting << c;
        for (int p = 0; p < plan.PageCount(); ++p) {
            // Starts empty on each page, since texts on different pages may share the same
            // coordinates.
            QList<QRectF> inks;
            for (const report::PlanBlock& b : plan.pages[p].blocks)
                for (const report::PlacedText& t : b.texts) {
                    const QRectF ink = Ink(plan, t, &metrics);
                    // Only the sides are compared with the box; texts that run into each other
                    // vertically are caught by the overlap check.
                    EXPECT_GE(ink.left(), t.box.left() - 0.5) << t.text.toStdString();
                    EXPECT_LE(ink.right(), t.box.right() + 0.5) << t.text.toStdString();
                    // Only detail texts may be cut: a heading over the same column still has to be
                    // whole.
                    const bool mayCut = b.kind == report::PlanBlock::Detail && cutting.contains(t.column);
                    if (!mayCut) {
                        EXPECT_FALSE(t.text.contains(QStringLiteral("…"))) << t.text.toStdString();
                    }
                    // The new rectangle is shrunk by half a unit on each side, so neighbours that
                    // touch or overlap by a rounding error pass. Ink ending at 200 is accepted
                    // beside a text starting at 199.6 and fails beside one starting at 199.4.
                    for (const QRectF& other : inks)
                        EXPECT_FALSE(ink.adjusted(0.5, 0.5, -0.5, -0.5).intersects(other))
                            << "page " << p + 1 << ": " << t.text.toStdString();
                    // Added after the comparison, so a text is never checked against itself and
                    // each pair on a page is compared once.
                    inks << ink;
                }
        }
    }
}
