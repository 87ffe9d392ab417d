// The saved report keeps its numbers: whole ones within 64 bits come back
// as integers, every other one as the same double.
#include "platform/report/saved_report.h"
#include "support/temp_program_folder.h"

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
    r.definition.columns << column;
    r.printDate = QDateTime(QDate(2021, 6, 30), QTime(15, 40));
    struct Case {
        double value;
        bool whole;  // back as a qint64
    };
    const Case cases[] = {{12, true},     {-3, true},      {2.5, false},   {1e19, false},  {-1e19, false},
                          {1e300, false}, {-1e300, false}, {-9223372036854775808.0, true},
                          {9223372036854775808.0, false},  {0.1, false}};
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
}
