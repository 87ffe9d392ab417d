// The program's wait for blocking work: the user's input reaches no window
// but the banner's from the first moment, the banner comes up after its
// delay, and its "Cancelar" reaches the work on the worker.
#include "data_access/espera_cartel.h"
#include "data_access/lbf_ctrl_display.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Work that runs until the user cancels it, then says so.
std::function<void()> HastaCancelar(bool* detenida) {
    return [detenida] {
        while (!runtime::WorkCancelled()) QThread::msleep(5);
        *detenida = true;
    };
}

class EsperaConCartelTest : public ::testing::Test {
protected:
    EsperaConCartelTest() { runtime::SetWaiter(&espera); }
    ~EsperaConCartelTest() override { runtime::SetWaiter(nullptr); }
    EsperaConCartel espera{150};
};

TEST_F(EsperaConCartelTest, InputIsDroppedTheBannerComesLateAndCancelarStopsTheWork) {
    QLineEdit campo;
    campo.show();
    bool antesDelCartel = true;
    bool cartelTarde = false;
    QString texto;
    QTimer::singleShot(50, [&] {
        // Before the banner: a key typed into the form is dropped.
        cartelTarde = espera.Ventana() && !espera.Ventana()->isVisible();
        QTest::keyClicks(&campo, "x");
    });
    QTimer::singleShot(400, [&] {
        Lbf_CtrlDisplay* cartel = espera.Ventana();
        ASSERT_NE(cartel, nullptr);
        antesDelCartel = !cartel->isVisible();
        texto = cartel->LblCtrol[0]->text();
        QTest::mouseClick(cartel->CmdDisplayCancelar, Qt::LeftButton);
    });
    bool detenida = false;
    runtime::RunBlocking("Trabajando", HastaCancelar(&detenida));
    EXPECT_TRUE(detenida);
    EXPECT_TRUE(cartelTarde);
    EXPECT_FALSE(antesDelCartel);
    EXPECT_EQ(texto, "Trabajando");
    EXPECT_EQ(campo.text(), "");
    EXPECT_EQ(espera.Ventana(), nullptr);
    // After the wait the form takes input again.
    QTest::keyClicks(&campo, "y");
    EXPECT_EQ(campo.text(), "y");
}

// A timer of the GUI thread starts a second wait during the first: one
// banner shows the inner wait's text, "Cancelar" stops both works, and the
// outer's text comes back when the inner ends.
TEST_F(EsperaConCartelTest, ANestedWaitSharesTheBannerAndCancelarStopsBoth) {
    bool internaDetenida = false;
    QString textoAdentro, textoDespues;
    QTimer::singleShot(50, [&] {
        QTimer::singleShot(300, [&] {
            textoAdentro = espera.Ventana()->LblCtrol[0]->text();
            QTest::mouseClick(espera.Ventana()->CmdDisplayCancelar, Qt::LeftButton);
        });
        runtime::RunBlocking("Adentro", HastaCancelar(&internaDetenida));
        textoDespues = espera.Ventana() ? espera.Ventana()->LblCtrol[0]->text() : QString();
    });
    bool externaDetenida = false;
    runtime::RunBlocking("Afuera", HastaCancelar(&externaDetenida));
    EXPECT_TRUE(internaDetenida);
    EXPECT_TRUE(externaDetenida);
    EXPECT_EQ(textoAdentro, "Adentro");
    EXPECT_EQ(textoDespues, "Afuera");
    EXPECT_EQ(espera.Ventana(), nullptr);
}

}  // namespace
