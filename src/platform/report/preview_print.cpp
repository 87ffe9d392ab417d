#include "preview_print.h"

#include "platform/runtime/evento.h"

#include <QAction>
#include <QPrintPreviewDialog>

namespace report {

bool TomaBotonImprimir(QPrintPreviewDialog* dialog, std::function<bool()> print) {
    // The button is the action wired to the dialog's own print step: the one
    // whose connection can be taken off.
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (!QObject::disconnect(action, SIGNAL(triggered(bool)), dialog, SLOT(_q_print()))) continue;
        QObject::connect(action, &QAction::triggered, dialog,
                         runtime::Evento(QStringLiteral("VistaPrevia_Imprimir"), [dialog, print = std::move(print)] {
                             if (!print()) QMetaObject::invokeMethod(dialog, "_q_print");
                         }));
        return true;
    }
    return false;
}

}  // namespace report
