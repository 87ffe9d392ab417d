// The "Procesando Datos" banner: lines, null values, cancel state, stacking
// and animation.
#include "data_access/dll_display.h"
#include "data_access/lbf_ctrl_display.h"
#include "support/scripted_operator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ScriptedOperator;

namespace {

// Collects the texts in label order, so one comparison shows both the changed lines and those left
// alone. A window must exist, because Ventana() is null after CartelCerrar.
QStringList Lineas(const Dll_Display& d) {
    QStringList l;
    for (QLabel* label : d.Ventana()->LblCtrol) l << label->text();
    return l;
}

// CartelMostrar makes the window when there is none but does not show it; only CartelInicio does.
TEST(DllDisplay, ShowBeforeStartLoadsHiddenAndNotCancelled) {
    ScriptedOperator op;
    Dll_Display d;
    // Starts as true so that the false found later must have been written by the call.
    bool cancelado = true;
    d.CartelMostrar(cancelado);
    ASSERT_NE(d.Ventana(), nullptr);
    EXPECT_FALSE(d.Ventana()->isVisible());
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(d.Ventana()->windowTitle(), "Procesando Datos");
    EXPECT_TRUE(d.Ventana()->windowFlags() & Qt::Tool);
    // Compared with a tolerance, since the window may hold the opacity in a coarser form than
    // 200/255, about 0.784.
    EXPECT_NEAR(d.Ventana()->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(d.Ventana()->CmdDisplayCancelar->text(), "&Cancelar");
}

TEST(DllDisplay, LinesGivenNullAndMissing) {
    ScriptedOperator op;
    Dll_Display d;
    d.CartelInicio("Enviando", false);
    EXPECT_TRUE(d.Ventana()->isVisible());
    EXPECT_EQ(d.Ventana()->windowTitle(), "Enviando");
    // The false given to CartelInicio hides the cancel button, although the window itself is on
    // screen.
    EXPECT_FALSE(d.Ventana()->CmdDisplayCancelar->isVisibleTo(d.Ventana()));
    bool cancelado = false;
    d.CartelMostrar(cancelado, QString("uno"), 2.5, QString("tres"));
    // Numbers are turned into text with a decimal comma, so 2.5 reads "2,5".
    EXPECT_EQ(Lineas(d), (QStringList{"uno", "2,5", "tres"}));
    // Only the second line given: the others keep their text.
    d.CartelMostrar(cancelado, std::nullopt, QString("DOS"));
    EXPECT_EQ(Lineas(d), (QStringList{"uno", "DOS", "tres"}));
    // A null value empties its line.
    d.CartelMostrar(cancelado, QVariant(), std::nullopt, QVariant(QMetaType(QMetaType::QString)));
    // A missing argument and a null value differ: nullopt left DOS in place, while an untyped null
    // and a null string both emptied their lines.
    EXPECT_EQ(Lineas(d), (QStringList{"", "DOS", ""}));
    d.CartelCerrar();
    EXPECT_EQ(d.Ventana(), nullptr);
}

TEST(DllDisplay, CancelHoldsUntilClosed) {
    ScriptedOperator op;
    Dll_Display d;
    d.CartelInicio("Procesando Datos", true);
    EXPECT_TRUE(d.Ventana()->CmdDisplayCancelar->isVisible());
    bool cancelado = true;
    d.CartelMostrar(cancelado, QString("a"));
    EXPECT_FALSE(cancelado);
    d.Ventana()->CmdDisplayCancelar->click();
    EXPECT_EQ(d.Ventana()->CmdDisplayCancelar->text(), "Abortado");
    for (int i = 0; i < 2; ++i) {
        // Reset on each pass, so both calls have to report the cancellation themselves; asking
        // once does not use it up.
        cancelado = false;
        d.CartelMostrar(cancelado, QString("b"));
        EXPECT_TRUE(cancelado);
    }
    d.CartelCerrar();
    d.CartelMostrar(cancelado);  // a new window
    // The cancel state belongs to the window and went with it, so the next banner starts afresh.
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
    d.CartelCerrar();  // without a window: made and dropped again
    EXPECT_EQ(d.Ventana(), nullptr);
}

TEST(DllDisplay, AlwaysOnTopKeepsTheWindowShownInPlace) {
    ScriptedOperator op;
    Dll_Display d;
    d.CartelInicio("t", false);
    // Qt hides a window when its flags change, so it has to be shown again and put back. Position
    // and visibility are therefore checked after the switch.
    const QPoint lugar = d.Ventana()->pos();
    d.Siempre_Visible(true);
    EXPECT_TRUE(d.Ventana()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.Ventana()->windowFlags() & Qt::Tool);
    EXPECT_TRUE(d.Ventana()->isVisible());
    EXPECT_EQ(d.Ventana()->pos(), lugar);
    d.Siempre_Visible(false);
    EXPECT_FALSE(d.Ventana()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.Ventana()->isVisible());
    d.CartelCerrar();
}

// A click as the window system delivers it: to the widget's window, where
// a modal window can hold it back.
void ClickComoElSistema(QWidget* w) {
    QWidget* ventana = w->window();
    // The window must have been shown, since windowHandle() is null before the native window
    // exists. The widget's centre is translated into window coordinates so the click lands on it.
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->mapTo(ventana, w->rect().center()));
}

TEST(DllDisplay, WhileShownNoOtherWindowTakesAClick) {
    ScriptedOperator op;
    QWidget principal;
    auto* boton = new QPushButton("Procesar", &principal);
    int pulsado = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
    principal.show();
    // A click sent before the window is on screen might not arrive, and the zero counts below
    // would then prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));

    Dll_Display d;
    d.CartelInicio("Procesando Datos", true);
    EXPECT_EQ(d.Ventana()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), d.Ventana());
    ClickComoElSistema(boton);
    EXPECT_EQ(pulsado, 0);
    // The banner's own cancel button still answers.
    ClickComoElSistema(d.Ventana()->CmdDisplayCancelar);
    bool cancelado = false;
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    // Still modal after it is put above the other windows.
    d.Siempre_Visible(true);
    // Changing the flags shows the window anew, and that must not let clicks through to the main
    // window.
    ClickComoElSistema(boton);
    EXPECT_EQ(pulsado, 0);

    d.CartelCerrar();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ClickComoElSistema(boton);
    // The same click counts once the banner is closed, so the earlier zeros came from the modal
    // window and not from a click that missed.
    EXPECT_EQ(pulsado, 1);
}

TEST(DllDisplay, AnimationRunsTwelveFrames) {
    Lbf_CtrlDisplay w;
    EXPECT_EQ(w.Timer1.interval(), 100);
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(w.Image1->Frame(), 1);
    QList<int> frames;
    for (int i = 0; i < 13; ++i) {
        // Called directly: no event loop runs here, so the active timer adds no ticks of its own.
        w.Timer1_Timer();
        frames << w.Image1->Frame();
    }
    // The first tick shows frame 1 again, which was already there at the start; the thirteenth
    // wraps from 12 to 1. At 100 ms a tick, a round takes 1.2 seconds.
    EXPECT_EQ(frames, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
}

}  // namespace
