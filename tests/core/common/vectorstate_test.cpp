// The upper halves of the AVX registers: left in use by Qt's string hashing, cleared before the
// loops that compute hole by hole.
#include "common/vectorstate.h"

#include <QHash>
#include <QString>
#include <gtest/gtest.h>

namespace {
#if defined(__x86_64__) || defined(__i386__)
// A 256-bit instruction, as Qt's hashing runs one, and nothing after it that clears the state.
void UseUpperHalves()
{
    __asm__ volatile("vpcmpeqd %%ymm15, %%ymm15, %%ymm15" ::: "xmm15");
}
#else
void UseUpperHalves() {}
#endif
} // namespace

TEST(VectorState, ClearedAfterAnInstructionLeftThemInUse)
{
    if (CurrentUpperVectorState() == UpperVectorState::Unknown)
        GTEST_SKIP() << "this processor does not tell whether the upper halves are in use";
    UseUpperHalves();
    ASSERT_EQ(CurrentUpperVectorState(), UpperVectorState::InUse);
    ClearUpperVectorState();
    EXPECT_EQ(CurrentUpperVectorState(), UpperVectorState::Clear);
    // and after Qt's hashing of a string, whatever it leaves
    QHash<QString, int> names;
    names.insert(QStringLiteral("HolesMax"), 1);
    ClearUpperVectorState();
    EXPECT_EQ(CurrentUpperVectorState(), UpperVectorState::Clear);
}
