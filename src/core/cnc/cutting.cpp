#include "cutting.h"
#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace cutting {

long long RoundClamped(double value)
{
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) return std::numeric_limits<long long>::max();
    if (value <= -limit) return std::numeric_limits<long long>::min();
    return numbers::RoundEven(value);
}

int32_t Speed(int32_t cuttingSpeed, double diameter)
{
    if (cuttingSpeed <= 0 || !(diameter > 0) || !std::isfinite(diameter)) return 0;
    const double n = 1000.0 * cuttingSpeed / (M_PI * diameter);
    const long long r = RoundClamped(n);
    return r > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                   : int32_t(r);
}

double DrillFeed(double feedPerRevolution, double spindleSpeed)
{
    return feedPerRevolution * spindleSpeed;
}

} // namespace cutting
