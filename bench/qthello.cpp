// The floor of bench/compare: a program that links QtCore and starts its application object, as
// kruhomer-cli does, and does nothing else. What a command costs above it is its own work.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::puts("hello");
    return 0;
}
