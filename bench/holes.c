/* The yardstick of bench/compare: the centres of N holes on a pitch circle of diameter D (999 and
   500 mm by default), one printf a line, in the shape of the coordinate listing. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    const double pi = 3.14159265358979323846;
    int n = argc > 1 ? atoi(argv[1]) : 999;
    double r = (argc > 2 ? atof(argv[2]) : 500) / 2;
    for (int i = 0; i < n; ++i) {
        double a = (i + 0.5) * 2 * pi / n;
        printf("%3d.    X %8.3f   Y %8.3f\n", i + 1, r * cos(a), r * sin(a));
    }
    return 0;
}
