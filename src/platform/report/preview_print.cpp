#include "preview_print.h"

#include "platform/runtime/evento.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>

namespace report {

bool TomaBotonImprimir(QPrintPreviewDialog* dialog, std::function<void()> print) {
    // The button is the dialog's action named as the dialog names it (in the
    // language of the installed catalogue) and wired to the dialog.
    const QString name = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() != name) continue;
        if (!QObject::disconnect(action, &QAction::triggered, dialog, nullptr)) continue;
        QObject::connect(action, &QAction::triggered, dialog,
                         runtime::Evento(QStringLiteral("VistaPrevia_Imprimir"), [print = std::move(print)] { print(); }));
        return true;
    }
    return false;
}

}  // namespace report
