// Job documents: a record of any bytes decodes and applies within its fields.
#include "doc/document.h"
#include "doc/jobrecord.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray record(JobRecord::Size, '\0');
    std::memcpy(record.data(), data, std::min<size_t>(size, size_t(JobRecord::Size)));
    JobRecord r = JobRecord::Decode(record.constData());
    static SettingsRecord settings = [] {
        SettingsRecord s;
        s.HolesMax = 999;
        return s;
    }();
    JobDocument a = ApplyJobRecord(r, settings, QLatin1Char(','));
    (void)ComputeJob(a, 3, QLatin1Char(','));
    (void)r.Encode();
    return 0;
}
