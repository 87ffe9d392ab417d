// The saved report keeps its numbers: whole ones within 64 bits come back
// as integers, every other one as the same double. A number no column can
// show whole is refused, as its export would refuse it, and nothing is written.
#include "platform/report/report_error.h"
#include "platform/report/saved_report.h"
#include "support/error_number.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

TEST(SavedReport, NumbersOfAnySizeComeBackAsTheyWere) {
    report::PreparedReport r;
    r.name = "numeros.rpt";
    r.definition.title = "Números";
    r.definition.query = "SELECT 1 AS [T.N]";
    report::ColumnDef column;
    column.field = "T.N";
    column.caption = "N";
    column.width = 9000;  // room for twenty digits with their separators
    r.definition.columns << column;
    r.printDate = QDateTime(QDate(2021, 6, 30), QTime(15, 40));
    struct Case {
        double value;
        bool whole;  // back as a qint64
    };
    const Case cases[] = {{12, true},     {-3, true},   {2.5, false}, {1e19, false}, {-1e19, false},
                          {-9223372036854775808.0, true}, {9223372036854775808.0, false}, {0.1, false}};
    for (const Case& c : cases) r.rows << QVector<QVariant>{QVariant(c.value)};

    testing_support::TempProgramFolder folder;
    const QString path = folder.file("numeros.rpt");
    report::WriteSavedReport(r, path);
    const report::PreparedReport back = report::ReadSavedReport(path);
    ASSERT_EQ(back.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QVariant& v = back.rows[int(i)][0];
        EXPECT_EQ(v.typeId() == QMetaType::LongLong, cases[i].whole) << cases[i].value;
        EXPECT_EQ(v.toDouble(), cases[i].value) << cases[i].value;
    }
    for (double enorme : {1e300, -1e300}) {
        report::PreparedReport grande = r;
        grande.rows = {QVector<QVariant>{QVariant(enorme)}};
        const QString otro = folder.file("enorme.rpt");
        EXPECT_EQ(testing_support::ErrorNumber([&] { report::WriteSavedReport(grande, otro); }),
                  report::err::NoEntraEnColumna)
            << enorme;
        EXPECT_FALSE(QFile::exists(otro));
    }
}
