// The yardstick of the program's start in bench/compare: a bare main window of the program's
// size, ended when it first waits for input (the moment the program's KRUHOMER_QUIT_AT_IDLE
// ends it).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(700, 500);
    w.show();
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
        [] { QCoreApplication::quit(); }, Qt::SingleShotConnection);
    return app.exec();
}
