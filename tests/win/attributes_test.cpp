// Clearing protective attributes and deleting the user's files.
#include "install/file_ops.h"
#include "tests/common/files.h"
#include <gtest/gtest.h>

namespace {


// Each test gets a fresh folder from MakeTestFolder and f.dic inside it, and TearDown hands the
// folder to RemoveTree, so a file left read-only or hidden does not carry into the next test.
struct AttributesTest : ::testing::Test {
    std::string folder, file;
    void SetUp() override
    {
        folder = MakeTestFolder();
        file = folder + "\\f.dic";
    }
    void TearDown() override { RemoveTree(folder); }
};

TEST_F(AttributesTest, ClearReportsWhetherAnythingWasRemoved)
{
    WriteText(file, "x");
    // A plain file has nothing to clear, so the result is 0 even with both flags asked for.
    EXPECT_EQ(0, ClearProtectAttrs(file.c_str(), 1, 1));

    WriteText(file, "x", RO_HIDDEN);
    // The second argument selects read-only and the third hidden: asking only for hidden clears
    // hidden and leaves read-only set.
    EXPECT_EQ(1, ClearProtectAttrs(file.c_str(), 0, 1));
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_READONLY, Attributes(file) & RO_HIDDEN);
    // Hidden is already gone, so asking again reports 0.
    EXPECT_EQ(0, ClearProtectAttrs(file.c_str(), 0, 1));
    EXPECT_EQ(1, ClearProtectAttrs(file.c_str(), 1, 0));
    EXPECT_EQ(0u, Attributes(file) & RO_HIDDEN);
}

TEST_F(AttributesTest, DeleteRemovesProtectedFilesAndReportsMissingOnes)
{
    WriteText(file, "x", RO_HIDDEN);
    // DeleteUserFile returns 0 on success, even for a read-only hidden file, and nonzero once the
    // file is missing.
    EXPECT_EQ(0, DeleteUserFile(file.c_str()));
    EXPECT_FALSE(Exists(file));
    EXPECT_NE(0, DeleteUserFile(file.c_str()));
}

} // namespace
