#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvel"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quorvel"));
    window.resize(428, 700);
    window.show();
    return app.exec();
}
