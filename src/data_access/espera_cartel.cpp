#include "espera_cartel.h"

#include "lbf_ctrl_display.h"
#include "platform/ado/error_map.h"
#include "platform/runtime/evento.h"
#include "platform/runtime/operator.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

EsperaConCartel::EsperaConCartel(int demoraMs) : demoraMs_(demoraMs) {
    demora_.setSingleShot(true);
    connect(&demora_, &QTimer::timeout, this, runtime::Evento("Cartel_Mostrar", [this] {
                if (ventana_) ventana_->show();
            }));
}

EsperaConCartel::~EsperaConCartel() {
    if (qApp) qApp->removeEventFilter(this);
}

void EsperaConCartel::Begin(const QString& text, std::function<void()> cancel) {
    esperas_.push_back({text, std::move(cancel)});
    if (!ventana_) {
        ventana_ = std::make_unique<Lbf_CtrlDisplay>();
        ventana_->setWindowTitle(QStringLiteral("Procesando Datos"));
        ventana_->CmdDisplayCancelar->setVisible(true);
        connect(ventana_->CmdDisplayCancelar, &QPushButton::clicked, this,
                runtime::Evento("CmdDisplayCancelar_Click", [this] { CmdDisplayCancelar_Click(); }));
        qApp->installEventFilter(this);
        demora_.start(demoraMs_);
    }
    ventana_->LblCtrol[0]->setText(text);
    ventana_->LblCtrol[1]->setText(QStringLiteral("Aguarde por favor"));
    ventana_->adjustSize();
}

void EsperaConCartel::End() {
    if (!esperas_.empty()) esperas_.pop_back();
    if (!esperas_.empty()) {
        // Back to the text of the wait that goes on.
        if (ventana_) ventana_->LblCtrol[0]->setText(esperas_.back().texto);
        return;
    }
    demora_.stop();
    qApp->removeEventFilter(this);
    if (ventana_) ventana_->hide();
    ventana_.reset();
}

void EsperaConCartel::CmdDisplayCancelar_Click() {
    // Every nested wait stops: the user wants out of all of it.
    for (const Espera& e : esperas_) e.cancelar();
}

// Until the banner shows (and so the application-modal window blocks the
// others), the user's input to any window but the banner is dropped here; a
// window's close by the user is refused.
bool EsperaConCartel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Close:
        break;
    default:
        return false;
    }
    // The program's own events (a close() in code) go through.
    if (!event->spontaneous()) return false;
    // A native window hands its input on to its widgets, which are judged there.
    if (qobject_cast<QWindow*>(watched)) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && ventana_ && (widget == ventana_.get() || ventana_->isAncestorOf(widget))) return false;
    event->ignore();
    return true;
}

namespace data_access {

void InstalaEsperaConCartel() {
    // Kept to the end of the process: no window in a static destructor.
    static EsperaConCartel* espera = new EsperaConCartel;
    runtime::SetWaiter(espera);
    // A database another program holds: after the engine's few seconds of
    // waiting the operator chooses to wait again or to give the work up.
    // Cancelar ends the operation that asked: it meets the database in use
    // at once, unasked, until the program is back in its event loop.
    ado::SetPreguntaBaseEnUso([](const runtime::Error&) {
        const bool otraVez =
            runtime::MsgBox(QStringLiteral("No se puede seguir: la base de datos está en uso por otro programa.\r\n\r\n"
                                           "Reintentar: esperar a que la libere. Cancelar: dejar la operación."),
                            runtime::vbRetryCancel + runtime::vbExclamation,
                            QStringLiteral("Base de datos en uso")) == runtime::vbRetry;
        if (!otraVez && qApp)
            QTimer::singleShot(0, qApp, runtime::Evento("EsperasReanudadas", [] { ado::EsperasReanudadas(); }));
        return otraVez;
    });
}

}  // namespace data_access
