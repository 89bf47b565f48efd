// The printer the print benchmarks lay pages out for: A4 at 600 dpi.
#pragma once
#include "printpreview.h"

namespace benchjob {

inline const PageDevice kPrinter{600, 600, 4960, 7016, 100, 100, 4760, 6816};

inline PageDeviceSource Printer()
{
    return [](TPrinterOrientation) { return std::optional<PageDevice>(kPrinter); };
}

} // namespace benchjob
