// The executable: starts the program on its main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tresquel"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Faltantes de Stock REGISTRADOS MANUALMENTE"));
    w.resize(640, 333);
    w.show();
    return app.exec();
}
