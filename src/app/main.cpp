#include "app/AboutF.h" // ProductVersion
#include "app/MainF.h"
#include "app/SplashF.h"
#include "app/application.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/heap.h"

#include <QAbstractEventDispatcher>

#include <memory>

int main(int argc, char **argv)
{
    KeepHeapBetweenJobs();
    TApplication app(argc, argv);
    SetApplicationNames(ProductVersion(), QStringLiteral(KRUHOMER_APP_ID));

    std::unique_ptr<TMainForm> mainForm;
    {
        // the splash goes away when the windows exist, and also when creating one failed
        TSplashForm splash;
        splash.ShowNow();
        try {
            mainForm = std::make_unique<TMainForm>(ProgramDialogs());
        } catch (const Error &e) {
            splash.close();
            ShowUncaughtError(e.text());
            return 1;
        }
    }
    mainForm->show();
    // a job document named as the one argument opens at once, computed
    const QStringList args = QApplication::arguments();
    if (args.size() == 2) mainForm->OpenFile(args[1]);
    // for timing the start: KRUHOMER_QUIT_AT_IDLE ends the program when it first waits for input
    if (qEnvironmentVariableIsSet("KRUHOMER_QUIT_AT_IDLE"))
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
                         [] { QCoreApplication::quit(); }, Qt::SingleShotConnection);
    const int status = app.exec();
    mainForm.reset();
    return status;
}
