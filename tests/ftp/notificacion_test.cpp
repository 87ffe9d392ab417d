// The notification window: its placement beside the taskbar, its slides and
// how it shows.
#include "ftp/frm_notificacion_recepcioon.h"
#include "ftp/mod_notificacion.h"
#include "support/scripted_operator.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QPropertyAnimation>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ScriptedOperator;

namespace {

TEST(ColocaNotificacion, BesideEachTaskbarEdge) {
    struct Case {
        const char* what;
        std::optional<QRect> bar;  // pixels: left, top, width, height
        int edge, left, top;
        bool moves;
    };
    const QSize screen(1920, 1080);  // 28800 x 16200 twips
    const QSize size(6375, 2190);
    const Case cases[] = {
        {"abajo, 40 px", QRect(0, 1040, 1920, 40), 1, 22425, 13410, true},
        {"izquierda, 62 px", QRect(0, 0, 62, 1080), 3, 930, 14010, true},
        {"arriba, 40 px", QRect(0, 0, 1920, 40), 4, 22425, 600, true},
        {"derecha, 60 px", QRect(1860, 0, 60, 1080), 2, 21525, 14010, true},
        {"sin barra", std::nullopt, 1, 22425, 14010, true},
        {"izquierda, borde derecho en 600", QRect(0, 0, 600, 1080), 0, 0, 0, false},
        {"abajo, sin tocar el borde izquierdo", QRect(5, 1040, 1900, 40), 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColocacionNotificacion p = ColocaNotificacion(screen, c.bar, size);
        EXPECT_EQ(p.edge, c.edge);
        EXPECT_EQ(p.moves, c.moves);
        if (!c.moves) continue;
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
    }
}

TEST(RectanguloBarraTareas, WhatTheScreenHoldsBeyondItsWorkArea) {
    const QRect g(0, 0, 1920, 1080);
    EXPECT_EQ(RectanguloBarraTareas(g, g), std::nullopt);
    EXPECT_EQ(RectanguloBarraTareas(g, QRect(0, 0, 1920, 1040)), QRect(0, 1040, 1920, 40));
    EXPECT_EQ(RectanguloBarraTareas(g, QRect(0, 40, 1920, 1040)), QRect(0, 0, 1920, 40));
    EXPECT_EQ(RectanguloBarraTareas(g, QRect(62, 0, 1858, 1080)), QRect(0, 0, 62, 1080));
    EXPECT_EQ(RectanguloBarraTareas(g, QRect(0, 0, 1860, 1080)), QRect(1860, 0, 60, 1080));
    // A second screen to the right: the rectangle is the screen's own.
    EXPECT_EQ(RectanguloBarraTareas(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984)),
              QRect(0, 984, 1280, 40));
}

class NotificacionTest : public ::testing::Test {
protected:
    void SetUp() override { PausaPasoNotificacionMs = 0; }
    void TearDown() override { form_.Unload(); }
    ScriptedOperator op_;
    FrmNotificacionRecepcioon form_;
};

TEST_F(NotificacionTest, ShowsOnTopWithoutTheFocusInTheCorner) {
    // The offscreen screen has no taskbar: bottom right corner at design size.
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    form_.setWindowTitle("||FTP Subiendo||");
    MostrarNotificacion(form_, 0, 220, 5, 6375, 2190);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.Cargado());
    EXPECT_EQ(form_.Width(), 6375);
    EXPECT_EQ(form_.Height(), 2190);
    EXPECT_EQ(form_.Left(), g.width() * 15 - 6375);
    EXPECT_EQ(form_.Top(), g.height() * 15 - 2190);
    EXPECT_EQ(form_.pos(), QPoint(g.width() - 425, g.height() - 146));
    EXPECT_NEAR(form_.windowOpacity(), 220 / 255.0, 0.01);
    const Qt::WindowFlags f = form_.windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::Tool) && f.testFlag(Qt::WindowStaysOnTopHint) &&
                f.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(form_.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(form_.windowTitle(), "||FTP Subiendo||");
}

TEST_F(NotificacionTest, GrowsFromASmallHeightAndSlidesOutOnClose) {
    form_.SetHeight(1500);
    MostrarNotificacion(form_, 0, 220, 5, 6375, 2190);
    EXPECT_EQ(form_.Height(), 1520);  // 1500 → 1520 in steps of 5
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form_.Top(), g.height() * 15 - 1500 - 20);

    form_.SetHeight(2190);
    form_.LblInfo->setText("Subiendo a.txt");
    MostrarNotificacion(form_, 1, 220, 5, 6375, 2190);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.Cargado());
    EXPECT_EQ(form_.LblInfo->text(), "...");  // loaded anew: design texts
    EXPECT_EQ(form_.windowTitle(), "Recepcionando...");
}

TEST_F(NotificacionTest, ClosingAWindowNeverShownJustUnloadsIt) {
    MostrarNotificacion(form_, 1, 220, 5, 6375, 2190);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.Cargado());
}

// With a pause per step the slide is an animation: the call returns at
// once, the GUI thread stays free, and the window gets to its end place (and
// the closing one unloaded) by the event loop. A new show stops a closing
// slide: the window stays.
TEST_F(NotificacionTest, TheSlideRunsOnTheEventLoopAndANewShowStopsAClosingOne) {
    PausaPasoNotificacionMs = 2;
    form_.SetHeight(1500);
    MostrarNotificacion(form_, 0, 220, 5, 6375, 2190);
    const QRect end = form_.geometry();
    EXPECT_EQ(form_.Height(), 1520);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.geometry() == end; }, 2000));

    form_.SetHeight(2190);
    MostrarNotificacion(form_, 1, 220, 5, 6375, 2190);  // 335 steps: 670 ms
    // Back from the call with the slide still to run: nothing waited for it.
    const auto* slide = form_.findChild<QPropertyAnimation*>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_.isVisible(); }, 5000));
    EXPECT_FALSE(form_.Cargado());

    form_.SetHeight(2190);
    MostrarNotificacion(form_, 0, 220, 5, 6375, 2190);
    MostrarNotificacion(form_, 1, 220, 5, 6375, 2190);
    MostrarNotificacion(form_, 0, 220, 5, 6375, 2190);
    QTest::qWait(900);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.Cargado());
}

}  // namespace
