// The tax block of the invoice forms (FC, eFC-A) held against an oracle in
// integer cents over random invoices: whole, 2- and 4-decimal line totals,
// every rate (0 %, no rate, rates outside the usual table, more rates than
// the block has lines), other concepts, credit notes, 1 to 500 lines. Every
// invoice is checked on the rows the form's query gives; a good share of
// them, the longest among them, is printed to PDF and read back.
#include "platform/report/definition.h"
#include "platform/runtime/vb.h"
#include "report_fixture.h"

#include <QMap>
#include <QRegularExpression>
#include <random>

using namespace report_test;

namespace {

struct Line {
    int rate = 0;     // hundredths of a percent; -1: no rate stored
    qint64 total = 0;  // ten-thousandths
};

struct Invoice {
    QString tc, id;
    QList<Line> lines;
    QList<qint64> concepts;  // other-concepts amounts, ten-thousandths
    qint64 stored = 0;       // the header's total, ten-thousandths
};

// Ten-thousandths as SQL decimal text.
QString Decimal(qint64 u) {
    const qint64 a = u < 0 ? -u : u;
    return QStringLiteral("%1%2.%3").arg(u < 0 ? "-" : "").arg(a / 10000).arg(a % 10000, 4, 10, QChar(u'0'));
}

qint64 HalfAway(qint64 num, qint64 den) {  // num / den rounded, halves away from zero (den > 0)
    const qint64 a = num < 0 ? -num : num;
    const qint64 q = (2 * a + den) / (2 * den);
    return num < 0 ? -q : q;
}
qint64 Cents(qint64 tenThousandths) { return HalfAway(tenThousandths, 100); }

QString RateText(int h) {
    QString s = QString::number(h / 100);
    const int f = h % 100;
    if (f % 10 == 0 && f) s += u',' + QString::number(f / 10);
    else if (f) s += u',' + QString::number(f).rightJustified(2, u'0');
    return s;
}

// What the block prints: label -> cents, in printing order; the total apart.
struct Block {
    QList<QPair<QString, qint64>> parts;
    qint64 total = 0;
};

// The rule, in integer cents: rates from the highest, each its share of
// the rounded running total; net rounded once per rate; exempt = rounded
// grand total less rounded taxed total.
Block Oracle(const Invoice& inv) {
    QMap<int, qint64> byRate;  // ascending; read backwards
    qint64 exempt = 0, taxed = 0;
    bool anyExempt = !inv.concepts.isEmpty();
    for (const Line& l : inv.lines) {
        if (l.rate > 0) {
            byRate[l.rate] += l.total;
            taxed += l.total;
        } else {
            exempt += l.total;
            anyExempt = true;
        }
    }
    for (qint64 c : inv.concepts) exempt += c;
    Block b;
    QList<QPair<QString, qint64>> vat;
    qint64 running = 0, net = 0;
    for (auto it = byRate.end(); it != byRate.begin();) {
        --it;
        const qint64 before = running;
        running += it.value();
        const qint64 share = Cents(running) - Cents(before);
        const qint64 n = HalfAway(share * 10000, 10000 + it.key());
        net += n;
        vat << qMakePair(QStringLiteral("IVA %1%").arg(RateText(it.key())), share - n);
    }
    if (!byRate.isEmpty()) b.parts << qMakePair(QStringLiteral("Neto gravado"), net);
    if (vat.size() > 8) {
        qint64 rest = 0;
        for (int i = 7; i < vat.size(); ++i) rest += vat[i].second;
        vat = vat.mid(0, 7);
        vat << qMakePair(QStringLiteral("IVA otras alícuotas"), rest);
    }
    b.parts += vat;
    if (anyExempt) b.parts << qMakePair(QStringLiteral("Exento / No gravado"), Cents(taxed + exempt) - Cents(taxed));
    b.total = Cents(inv.stored);
    return b;
}

QList<Invoice> RandomInvoices(int count) {
    std::mt19937 gen(20260557);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const QList<int> rates = {2700, 2100, 1050, 500, 250, 0, -1, 1900, 905};
    QList<Invoice> out;
    for (int n = 0; n < count; ++n) {
        Invoice inv;
        inv.tc = n % 5 == 4 ? QStringLiteral("NC") : QStringLiteral("FC");
        inv.id = QStringLiteral("0001%1A").arg(n + 1, 8, 10, QChar(u'0'));
        const int lines = n % 25 == 0 ? pick(150, 500) : n % 7 == 0 ? pick(20, 80) : pick(1, 12);
        const int style = n % 3;  // whole pesos, cents, ten-thousandths
        const bool credit = inv.tc == QStringLiteral("NC") && n % 2;  // some credit notes stored negative
        for (int i = 0; i < lines; ++i) {
            Line l;
            l.rate = n == 3 ? QList<int>{2700, 2100, 1900, 1500, 1050, 905, 800, 500, 250, 100}[i % 10]
                            : rates[pick(0, int(rates.size()) - 1)];
            qint64 u = style == 0 ? qint64(pick(1, 2000)) * 10000 : style == 1 ? qint64(pick(1, 20000000)) * 100
                                                                               : qint64(pick(1, 200000000));
            if (pick(0, 19) == 0) u = -u / 3;  // a discount line
            l.total = credit ? -u : u;
            inv.lines << l;
        }
        if (n % 4 == 1)
            for (int c = pick(1, 2); c > 0; --c) inv.concepts << qint64(pick(1, 5000000)) * (style == 2 ? 1 : 100);
        for (const Line& l : inv.lines) inv.stored += l.total;
        for (qint64 c : inv.concepts) inv.stored += c;
        out << inv;
    }
    return out;
}

// The block as printed: the lines "label: $   amount" of a PDF's text.
Block Printed(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(Neto gravado|IVA [0-9,]+%|IVA otras alícuotas|Exento / No gravado|Importe Total): \\$\\s+"
                       "(-?[0-9.]+),([0-9]{2})\\s*$"));
    Block b;
    for (const QString& line : text.split(u'\n')) {
        const auto m = re.match(line);
        if (!m.hasMatch()) continue;
        const qint64 whole = QString(m.captured(2)).remove(u'.').remove(u'-').toLongLong();
        qint64 cents = whole * 100 + m.captured(3).toLongLong();
        if (m.captured(2).startsWith(u'-')) cents = -cents;
        if (m.captured(1) == QStringLiteral("Importe Total")) b.total = cents;
        else b.parts << qMakePair(m.captured(1), cents);
    }
    return b;
}

// The block from a row of the form's query.
Block FromRow(ado::Recordset& rs) {
    auto cents = [&](const QString& field) { return qRound64(rs.Fields(field).Value().toDouble() * 100); };
    auto label = [&](const QString& field) {
        const QVariant v = rs.Fields(field).Value();
        return runtime::IsNull(v) ? QString() : v.toString().chopped(3);  // without ": $"
    };
    Block b;
    QStringList fields = {QStringLiteral("Neto")};
    for (int s = 1; s <= 8; ++s) fields << QStringLiteral("IVA%1").arg(s);
    fields << QStringLiteral("Exento");
    for (const QString& f : fields) {
        const QString l = label(QStringLiteral("V_MV_CPTE.Etiqueta%1").arg(f));
        const QString amount = f == QStringLiteral("Neto") ? QStringLiteral("NetoGravado") : f;
        if (!l.isEmpty()) b.parts << qMakePair(l, cents(QStringLiteral("V_MV_CPTE.") + amount));
    }
    b.total = cents(QStringLiteral("V_MV_CPTE.Importe"));
    return b;
}

std::string Show(const Block& b) {
    QStringList s;
    for (const auto& p : b.parts) s << QStringLiteral("%1=%2").arg(p.first).arg(p.second);
    return (s.join(u' ') + QStringLiteral(" total=%1").arg(b.total)).toStdString();
}

}  // namespace

class TaxBlock : public ReportTest {
protected:
    void Store(const Invoice& inv) {
        db.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Fecha, Importe, CUENTA, "
                               "CodCpteAfip, CondicionIva) VALUES ('%1', '%2', 0, '2026-03-01', %3, 'C001', 1, '1')")
                    .arg(inv.tc, inv.id, Decimal(inv.stored)));
        for (int i = 0; i < inv.lines.size(); ++i) {
            const Line& l = inv.lines[i];
            db.exec(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                   "Descripcion, Cantidad, Importe, Total, AlicIVA) VALUES ('%1', '%2', 0, '%3', "
                                   "'Artículo %4', 1, %5, %5, %6)")
                        .arg(inv.tc, inv.id, Pad(QString::number(i + 1), 25))
                        .arg(i + 1)
                        .arg(Decimal(l.total), l.rate < 0 ? QStringLiteral("NULL") : Decimal(qint64(l.rate) * 100)));
            db.exec(QStringLiteral("INSERT INTO Aux_MV_Cpte (TC, USUARIO, Tipo, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, "
                                   "COLUMNA2, COLUMNA4, COLUMNA6) VALUES ('%1', 'PUESTO', 'IN', '%2', 0, '%3', "
                                   "'Artículo %3', '1', '%4')")
                        .arg(inv.tc, inv.id)
                        .arg(i + 1)
                        .arg(Decimal(l.total)));
        }
        for (qint64 c : inv.concepts)
            db.exec(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, "
                                   "Observacion, Importe, Importe_S_IVA) VALUES ('%1', '%2', 0, 'OC', 'Flete', %3, %3)")
                        .arg(inv.tc, inv.id, Decimal(c)));
    }

    QString PrintPdf(const QString& form, const Invoice& inv) {
        engine.SetDestinoReporte(engine.ConstanteArchivo());
        engine.FijarFormulas({"NombreEmpresa = 'Comercial Sur SA'", ""});
        const QString pdf = folder.file(QStringLiteral("%1-%2.pdf").arg(form, inv.id));
        engine.Opcion("PrintFileType", report::kTipoPdf);
        engine.Opcion("PrintFileName", pdf);
        engine.Imprimir(form, {}, QStringLiteral("{V_MV_CPTE.TC} = '%1' AND {V_MV_CPTE.IDCOMPROBANTE} = '%2'").arg(inv.tc, inv.id),
                        "");
        return PdfText(pdf);
    }
};

TEST_F(TaxBlock, EveryPrintedPartIsTheOraclesAndThePartsAddUpToTheTotal) {
    const QList<Invoice> invoices = RandomInvoices(220);
    db.exec(QStringLiteral("BEGIN"));
    for (const Invoice& inv : invoices) Store(inv);
    db.exec(QStringLiteral("COMMIT"));

    // Every invoice through each form's own query.
    for (const char* form : {"FC.rpt", "eFC-A.RPT"}) {
        SCOPED_TRACE(form);
        const QString query = report::LoadDefinition(testing_support::SourceDir() + "/reports/" + form).query;
        ado::Recordset rs;
        rs.Open(query, db.connection(), ado::adOpenStatic, ado::adLockReadOnly);
        QMap<QString, Block> got;
        for (; !rs.Eof(); rs.MoveNext())
            got.insert(rs.Fields("V_MV_CPTE.TC").Value().toString().trimmed() + u'-' +
                           rs.Fields("V_MV_CPTE.IDCOMPROBANTE").Value().toString(),
                       FromRow(rs));
        ASSERT_EQ(got.size(), invoices.size());
        for (const Invoice& inv : invoices) {
            const Block want = Oracle(inv);
            const Block have = got.value(inv.tc + u'-' + inv.id);
            EXPECT_EQ(Show(have), Show(want)) << inv.id.toStdString();
        }
    }

    // Printed and read back: the long invoices and every eleventh of the rest,
    // in turn through each form.
    int printed = 0;
    for (int n = 0; n < invoices.size(); ++n) {
        const Invoice& inv = invoices[n];
        if (inv.lines.size() < 150 && n % 11 != 3 && n != 3) continue;
        const char* form = printed % 2 ? "eFC-A" : "FC";
        ++printed;
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(form, inv.id).toStdString());
        const Block want = Oracle(inv);
        const Block have = Printed(PrintPdf(form, inv));
        EXPECT_EQ(Show(have), Show(want));
        qint64 sum = 0;
        for (const auto& p : have.parts) sum += p.second;
        EXPECT_EQ(sum, have.total) << Show(have);
    }
    EXPECT_GE(printed, 25);
}

// Worked cases where the old integer arithmetic and per-line rounding went
// wrong, each against amounts worked by hand.
TEST_F(TaxBlock, WholeTotalsSeveralRatesAndExemptLinesPrintRight) {
    struct Case {
        const char* name;
        QList<Line> lines;
        QList<qint64> concepts;
        QStringList expected;  // printed lines, blanks squeezed
    };
    const QList<Case> cases = {
        {"whole totals at four rates",
         {{2100, 1000000}, {2100, 10000000}, {2700, 100000}, {500, 100000}},
         {},
         {"Neto gravado: $ 926,48", "IVA 27%: $ 2,13", "IVA 21%: $ 190,91", "IVA 5%: $ 0,48", "Importe Total: $ 1.120,00"}},
        {"999 lines of 1,00",
         QList<Line>(999, Line{2100, 10000}),
         {},
         {"Neto gravado: $ 825,62", "IVA 21%: $ 173,38", "Importe Total: $ 999,00"}},
        {"every rate, 0 % and a freight",
         {{2100, 1000000}, {1050, 1000000}, {2700, 1000000}, {500, 1000000}, {250, 1000000}, {0, 500000}, {1900, 100000}},
         {250000},
         {"Neto gravado: $ 453,08", "IVA 27%: $ 21,26", "IVA 21%: $ 17,36", "IVA 19%: $ 1,60", "IVA 10,5%: $ 9,50",
          "IVA 5%: $ 4,76", "IVA 2,5%: $ 2,44", "Exento / No gravado: $ 75,00", "Importe Total: $ 585,00"}},
    };
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Invoice inv;
        inv.tc = QStringLiteral("FC");
        inv.id = QStringLiteral("0009%1A").arg(i + 1, 8, 10, QChar(u'0'));
        inv.lines = cases[i].lines;
        inv.concepts = cases[i].concepts;
        for (const Line& l : inv.lines) inv.stored += l.total;
        for (qint64 c : inv.concepts) inv.stored += c;
        Store(inv);
        for (const char* form : {"FC", "eFC-A"}) {
            const QString text = PrintPdf(form, inv);
            QStringList block;
            for (QString l : text.split(u'\n')) {
                l = l.simplified();
                if (Printed(l).parts.size() || l.startsWith(QStringLiteral("Importe Total"))) block << l;
            }
            EXPECT_EQ(block.join(u'|').toStdString(), cases[i].expected.join(u'|').toStdString()) << form;
        }
    }
}

// A header whose total is not the sum of its lines: the parts print from
// the lines and the total as stored; nothing is made up to match.
TEST_F(TaxBlock, AHeaderThatDisagreesWithItsLinesPrintsBothAsStored) {
    Invoice inv{QStringLiteral("FC"), QStringLiteral("000800000001A"), {{2100, 1210000}}, {}, 1300000};
    Store(inv);
    const Block have = Printed(PrintPdf("eFC-A", inv));
    EXPECT_EQ(Show(have), "Neto gravado=10000 IVA 21%=2100 total=13000");
}
