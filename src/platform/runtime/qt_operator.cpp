/*
 * Shows boxes and forms with Qt widgets and holds the caller until the user is done, while nested
 * event loops keep delivering events. A message box style is one number holding three bit fields
 * (buttons, icon, default button), each masked out on its own and turned into Qt settings, and the
 * clicked button is then mapped back to the runtime's answer code. Captions are set here in
 * Spanish, while texts that Qt supplies itself depend on the translator installed by the last
 * function.
 */
#include "qt_operator.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace runtime {

namespace {

// One button with the answer it stands for. Its place in the list matters: the style's default
// button counts along it.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
    const char* text;
};

QList<ButtonSpec> buttonsFor(int style) {
    // The low three bits choose the button set; the unused values 6 and 7 get the single OK
    // button. For example vbYesNo + vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292, and 292 &
    // 7 is 4, Yes and No.
    switch (style & 7) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK, "Aceptar"}, {QMessageBox::Cancel, vbCancel, "Cancelar"}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort, "Anular"},
                {QMessageBox::Retry, vbRetry, "Reintentar"},
                {QMessageBox::Ignore, vbIgnore, "Omitir"}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes, "Sí"}, {QMessageBox::No, vbNo, "No"},
                {QMessageBox::Cancel, vbCancel, "Cancelar"}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes, "Sí"}, {QMessageBox::No, vbNo, "No"}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry, "Reintentar"},
                {QMessageBox::Cancel, vbCancel, "Cancelar"}};
    default:
        return {{QMessageBox::Ok, vbOK, "Aceptar"}};
    }
}

}  // namespace

int QtOperator::MsgBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(prompt);
    // The icon is a value, not separate flags: vbExclamation (48) contains the bits of both 16 and
    // 32, so the whole field is compared.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const auto specs = buttonsFor(style);
    QList<QPushButton*> pushes;
    for (const auto& s : specs) {
        QPushButton* b = box.addButton(s.button);
        // The captions are UTF-8 bytes ("Sí"), hence the explicit conversion.
        b->setText(QString::fromUtf8(s.text));
        pushes << b;
    }
    // A zero-based index into the list: 292 & 0x300 is 256, shifted to 1, so "No" is the default.
    // An index past the last button leaves the choice to Qt.
    int def = (style & 0x300) >> 8;
    if (def < pushes.size()) box.setDefaultButton(pushes[def]);
    box.exec();
    for (int i = 0; i < pushes.size(); ++i)
        if (box.clickedButton() == pushes[i]) return specs[i].answer;
    // Closed without a button: Cancel where there is one, else the only answer.
    for (const auto& s : specs)
        if (s.answer == vbCancel) return vbCancel;
    // With no button clicked, a lone OK gives vbOK, while a set without Cancel, such as Yes/No,
    // gives vbCancel.
    return specs.size() == 1 ? specs[0].answer : vbCancel;
}

QString QtOperator::InputBox(const QString& prompt, const QString& title,
                             const QString& defaultText, bool* cancelled) {
    // Buttons of our own text: Qt's standard ones may revert to English.
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    auto* label = new QLabel(prompt, &dialog);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(defaultText, &dialog);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // The button box merely emits signals; these two connections are what close the dialog and set
    // its result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // Selected so that typing replaces the default text.
    edit->selectAll();
    // The dialog is a local that owns its widgets, so `edit` can still be read after exec()
    // returns.
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (cancelled) *cancelled = !ok;
    return ok ? edit->text() : QString();
}

int QtOperator::RunModal(QDialog& form) { return form.exec(); }

// Asks listo() once, after showing the form, and does not poll it: a form that becomes ready later
// has to emit salirPedido() or be destroyed to end the wait.
void QtOperator::EsperaNoModal(QDialog& form, std::function<bool()> listo) {
    form.setModal(false);
    form.show();
    form.raise();
    form.activateWindow();
    // Showing the form can run its code. If it finished there, its signal came before the
    // connections below, and the loop would wait for one already gone.
    if (listo()) return;
    QEventLoop loop;
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The form's class lives above this layer: its signal is found by name.
    if (form.metaObject()->indexOfSignal("salirPedido()") >= 0)
        QObject::connect(&form, SIGNAL(salirPedido()), &loop, SLOT(quit()));
    // The form may have been destroyed by the time this returns, so it must not be touched
    // afterwards.
    loop.exec();
}


// std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
void QtOperator::End() { std::exit(EndStatus()); }

// Needs the application object to exist. Repeated calls install nothing more; the QPointer turns
// null if the application deletes the translator, so a later call can load it again.
bool InstalaTextosQtEnCastellano() {
    static QPointer<QTranslator> qt;
    if (qt) return true;
    auto* catalogo = new QTranslator(QCoreApplication::instance());
    if (!catalogo->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, or failed tries would pile up as children of the application; `qt`
        // stays null, so the next call tries again.
        delete catalogo;
        return false;
    }
    QCoreApplication::installTranslator(catalogo);
    qt = catalogo;
    return true;
}

}  // namespace runtime
