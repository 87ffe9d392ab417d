// The executable: starts the program on its main window.
#include "data_access/frm_acceso.h"
#include "platform/runtime/regional.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tresquel"));
    runtime::UseHostRegional();
    data_access::InstalaFrmAcceso();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Faltantes de Stock REGISTRADOS MANUALMENTE"));
    w.resize(640, 333);
    w.show();
    return app.exec();
}
