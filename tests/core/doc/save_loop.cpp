// Saves the two jobs of saveloop.h to the path given, in turn, until it is killed. Says "ready"
// once the first save is done.
#include "saveloop.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    JobDocument jobs[2] = {saveloop::Job(false), saveloop::Job(true)};
    for (unsigned long n = 0;; ++n) {
        SaveJobDocument(jobs[n % 2], path, QLatin1Char(','));
        if (n == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
