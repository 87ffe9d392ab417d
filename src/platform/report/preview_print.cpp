#include "preview_print.h"

#include "page_painter.h"
#include "report_error.h"

#include "platform/runtime/evento.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

void PreparaImpresora(QPrinter& printer, const QString& title) {
    printer.setFullPage(true);
    printer.setResolution(kDeviceDpi);
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("tresquel"));
}

QPrintPreviewDialog* CreaVistaPrevia(std::shared_ptr<const PreparedReport> report,
                                     std::function<void(QPrintPreviewDialog&)> imprimir) {
    auto dialog = std::make_unique<QPrintPreviewDialog>();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(report->definition.title.isEmpty() ? report->name : report->definition.title);
    QPrinter* printer = dialog->printer();
    PreparaImpresora(*printer, report->definition.title);
    // Laid out once now, so that a report that cannot fit fails here and
    // the preview gets the paper the plan needs (a roll's length).
    const PagePlan plan = LayOut(*report, printer);
    printer->setPageLayout(plan.pages.isEmpty() ? plan.pageLayout : plan.pages.first().layout);
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     runtime::Evento(QStringLiteral("VistaPrevia_Paint"), [report](QPrinter* printer) {
                         PreparaImpresora(*printer, report->definition.title);
                         PagePainter(*report, printer).PaintAll();
                     }));
    QPrintPreviewDialog* shown = dialog.get();
    TomaBotonImprimir(shown, [shown, imprimir = std::move(imprimir)] { imprimir(*shown); });
    return dialog.release();
}

void TomaBotonImprimir(QPrintPreviewDialog* dialog, std::function<void()> print) {
    // The button is the dialog's action named as the dialog names it (in the
    // language of the installed catalogue) and wired to the dialog.
    const QString name = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() != name) continue;
        if (!QObject::disconnect(action, &QAction::triggered, dialog, nullptr)) continue;
        QObject::connect(action, &QAction::triggered, dialog,
                         runtime::Evento(QStringLiteral("VistaPrevia_Imprimir"), [print = std::move(print)] { print(); }));
        return;
    }
    Fail(err::ImpresionFallida, QStringLiteral("La vista previa no tiene el botón Imprimir: el reporte no se puede "
                                               "imprimir desde ella"));
}

}  // namespace report
