// The text export's input lines: a count or a pitch-circle diameter that is no number ends the
// export with a message that names its field.
#include "common/error.h"
#include "export/exportbase.h"
#include "export/textexport.h"

#include <gtest/gtest.h>

TEST(TextExportInputs, MessagesNameTheFieldThatHoldsNoNumber)
{
    const struct {
        const char *count, *pitch, *message;
    } cases[] = {
        {"8", "", "Průměr kružnice: '' is not a valid floating point value"},
        {"8", "NaN", "Průměr kružnice: 'NaN' is not a valid floating point value"},
        {"8", "-", "Průměr kružnice: '-' is not a valid floating point value"},
        {"8", ",", "Průměr kružnice: ',' is not a valid floating point value"},
        {"", "100", "Počet otvorů: '' is not a valid integer value"},
        {"0", "100", "Počet otvorů: '0' is not a valid integer value"},
        {"8", "100", nullptr},
    };
    for (const auto &c : cases) {
        ExportTexts data;
        data.DecimalSep = QLatin1Char(',');
        data.Inputs.HoleCount = QString::fromUtf8(c.count);
        data.Inputs.PitchDiameter = QString::fromUtf8(c.pitch);
        data.Inputs.FirstAngle = QStringLiteral("22,5");
        SCOPED_TRACE(std::string(c.count) + " / " + c.pitch);
        try {
            const QStringList lines = textexport::InputLines(data);
            EXPECT_EQ(c.message, nullptr);
            EXPECT_EQ(lines.value(2), QStringLiteral("Průměr kružnice     : 100 (R50,000)"));
            EXPECT_EQ(lines.value(3), QStringLiteral("První úhel          : 22,5 (45,000)"));
        } catch (const Error &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message ? c.message : "no error"));
        }
    }
}
