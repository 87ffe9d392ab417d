// The error report and the common form set-up.
#include "quortex2.h"

#include "platform/runtime/operator.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace quortex2 {

int ErrorReport(const runtime::Error& error) {
    const QString prompt = QStringLiteral("Error %1: %2").arg(error.Number).arg(error.Description);
    const QString source = error.Source.trimmed();
    const QString title = source.isEmpty() ? QStringLiteral("Aviso al operador") : source;
    return runtime::MsgBox(prompt, runtime::vbAbortRetryIgnore + runtime::vbCritical, title);
}

namespace {

// The suite's common look: a plain sans-serif font and the light grey face
// of its forms with black text.
void ApplyCommonLook(QWidget* form) {
    if (!form) return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    form->setFont(font);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
}

}  // namespace

void FormSetup(QWidget* form, int /*flag*/) { ApplyCommonLook(form); }

void FormSetup2(QWidget* form, const QString& /*text*/) { ApplyCommonLook(form); }

void FormTearDown(QWidget* /*form*/, const QString& /*text*/) {}

}  // namespace quortex2
