// The start-up bench's baseline: an empty Qt window with a title, shown at
// once. The bench times it to its window mapped, as it times the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("ventana vacia"));
    w.resize(400, 300);
    w.show();
    return app.exec();
}
