// Start-up's glyph atlas when the item is not there.
#include "render/glyph_atlas.h"
#include "base/state.h"
#include <gtest/gtest.h>

namespace {

TEST(GlyphAtlas, MissingAtlasIsReportedAsBadData)
{
    // This test program carries no item 110: start-up must end with exit code 1.
    HINSTANCE saved = g_hInstance;
    g_hInstance = GetModuleHandleA(NULL);
    EXPECT_EQ(ATLAS_BAD_DATA, LoadGlyphAtlas());
    g_hInstance = saved;
}

} // namespace
