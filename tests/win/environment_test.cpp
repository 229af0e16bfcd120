// Start-up's view of the system: the Chinese variant of the default language.
#include "wizard/environment.h"
#include <gtest/gtest.h>

namespace {

TEST(ChineseVariant, FollowsSubLanguageOnlyOnDoubleByteCodePages)
{
    EXPECT_EQ(2, ChineseVariantFromLanguage(0x0404, 1));   // Taiwan
    EXPECT_EQ(1, ChineseVariantFromLanguage(0x0804, 1));   // PRC
    EXPECT_EQ(2, ChineseVariantFromLanguage(0x0C04, 1));   // Hong Kong
    EXPECT_EQ(1, ChineseVariantFromLanguage(0x1004, 1));   // Singapore
    EXPECT_EQ(2, ChineseVariantFromLanguage(0x1404, 1));   // Macau
    EXPECT_EQ(0, ChineseVariantFromLanguage(0x0804, 0));
    EXPECT_EQ(0, ChineseVariantFromLanguage(0x0411, 1));   // Japanese
    EXPECT_EQ(0, ChineseVariantFromLanguage(0x0409, 0));
}

} // namespace
