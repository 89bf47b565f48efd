#include "app/AboutF.h" // ProductVersion
#include "app/MainF.h"
#include "app/SplashF.h"
#include "app/application.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/heap.h"
#include "common/savefile.h"

#include <QAbstractEventDispatcher>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// --help and --version are answered before the application object exists: it needs a display.
// Returns the exit status, or -1 to start the program.
int AnswerWithoutDisplay(int argc, char **argv)
{
    if (argc != 2) return -1;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs("usage: kruhomer [JOB.krd]\n"
                   "Computes bolt-hole circles, draws them and makes CNC programs, exports and\n"
                   "printed reports of them. Opens the job document JOB.krd, computed, when one\n"
                   "is given.\n"
                   "\n"
                   "  -h, --help  this text\n"
                   "  --version   the program's name and version\n"
                   "\n"
                   "Qt's own options (-platform NAME, -style NAME, ...) are taken as well.\n"
                   "kruhomer-cli runs the same without a display. See kruhomer(1).\n",
                   stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs("kruhomer " KRUHOMER_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int exit = AnswerWithoutDisplay(argc, argv); exit >= 0) return exit;
    KeepHeapBetweenJobs();
    IgnoreFileSizeSignal();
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
        QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
            [] { QCoreApplication::quit(); }, Qt::SingleShotConnection);
    const int status = app.exec();
    mainForm.reset();
    return status;
}
