// The voucher-printing tests' fixture: the main object (a recording test
// engine) open on a fresh embedded database, workstation "PC1" with the
// identity "juan", es_AR regional rules, and helpers to seed rows.
#pragma once

#include "data_access/settings_fixture.h"
#include "support/recording_report_engine.h"
#include "platform/quortex2/quortex2.h"
#include "support/regional_guard.h"

#include <QStringList>
#include <ostream>

// Texts in failure messages as text, not bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace voucher_printing_test {

// A recording engine whose file and mail destinations write their marker
// into the given file (the engine refuses them without one).
struct MotorConArchivo : testing_support::RecordingReportEngine {
    explicit MotorConArchivo(const QString& archivo) {
        Opcion(QStringLiteral("PrintFileName"), archivo);
        llamadas.clear();
    }
};

class VoucherPrintingTest : public data_access_test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        quortex2::SetSessionIdentity(QStringLiteral("PC1"), QStringLiteral("juan"));
        motor = &Principal();
    }
    void TearDown() override {
        quortex2::SetSessionIdentity(std::nullopt, std::nullopt);
        SettingsTest::TearDown();
    }

    // One row: the table and its columns with their values (NULL for a null
    // QVariant), quoted as literals.
    void Fila(const QString& tabla, const QStringList& columnas, const QVariantList& valores) {
        QStringList literales;
        for (const QVariant& v : valores) literales << Literal(v);
        base.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabla, columnas.join(QStringLiteral(", ")), literales.join(QStringLiteral(", "))));
    }

    data_access_test::MotorPrueba* motor = nullptr;  // the main object: what it sent
    ReglasRegionales regional{QLocale(QLocale::Spanish, QLocale::Argentina)};
};

}  // namespace voucher_printing_test
