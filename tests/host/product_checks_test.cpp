// What a publisher's build refuses, and what it only warns about: one line a problem, naming
// the file, its size and the installer's limit. The generator itself stops before it writes
// the resource script the executable is linked from.
#include "payload/catalogue_host.h"
#include "payload/product_checks.h"
#include "payload/test_product.h"
#include "base/payload_limits.h"
#include "render/glyph_cell.h"
#include "resources/resource.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Every byte of the result is the same value. The default 'x' has its top bit clear and is not
// '\r', so a filled item passes or fails only the size checks unless a case picks another byte.
Bytes Filled(size_t size, unsigned char byte = 'x')
{
    return Bytes(size, byte);
}

// A product the installer can install, as items: every catalogue file, the two licences.
std::vector<PlainItem> GoodItems()
{
    std::vector<PlainItem> items;
    for (const SampleSpec &spec : kSampleCatalogue) {
        // Only the atlas has to be exactly ATLAS_BYTES long (241,664, as the atlas message in the
        // cases shows). Every other catalogue file gets 100 bytes, which is under each size limit.
        Bytes bytes = Filled(spec.id == IDR_GLYPH_ATLAS ? ATLAS_BYTES : 100);
        // The settings file needs a "[Config]" section, or the good product would already raise
        // the settings warning. The length comes from strlen, so the array's terminating NUL is
        // left out of the file.
        if (std::string(spec.file) == "appcfg.ini") {
            const char text[] = "[Config]\r\nUseBmpFont=0\r\n";
            bytes.assign(text, text + strlen(text));
        }
        // This sets the top bit of the index's first byte, so the good product does not raise the
        // word-index warning.
        if (std::string(spec.file) == "wordindex.idx")
            bytes[0] = 0x80;
        items.push_back({ spec.id, bytes });
    }
    // Each licence is 100 bytes of 'x' with no '\r'. That is well under both the byte limit and
    // the line limit of the licence page.
    items.push_back({ IDR_LICENCE_CHINESE, Filled(100) });
    items.push_back({ IDR_LICENCE_ENGLISH, Filled(100) });
    return items;
}

// This returns a reference, so the caller overwrites that item's bytes inside the vector. If the
// ID is missing it throws, and gtest reports the uncaught exception as a failure of the test.
PlainItem &Item(std::vector<PlainItem> &items, int id)
{
    for (PlainItem &item : items)
        if (item.id == id)
            return item;
    throw std::logic_error("no such item");
}

TEST(ProductChecks, EachLimitRefusesOnlyWhatGoesBeyondIt)
{
    // These are catalogue IDs. The expected messages name them as Pendrel.exe, appcfg.ini and
    // wordindex.idx.
    const int kPendrel = 109, kSettings = 120, kWordIndex = 128;
    // Each case swaps one item's bytes into an otherwise good product. It expects at most one
    // error and at most one warning, and nullptr means none. The limits are inclusive. A program
    // of exactly INSTALL_BUFFER_BYTES (16,777,216) passes and one byte more is refused. A licence
    // of LICENCE_BUFFER_BYTES - 1 (65,535) passes and 65,536 is refused. Also, 600 '\r' bytes
    // count as 601 lines.
    struct {
        const char *what;
        int id;
        Bytes bytes;
        const char *error, *warning;
    } cases[] = {
        { "a program just under the work buffer", kPendrel, Filled(INSTALL_BUFFER_BYTES), nullptr, nullptr },
        { "a program one byte over", kPendrel, Filled(INSTALL_BUFFER_BYTES + 1),
          "Pendrel.exe: 16,777,217 bytes, more than the 16,777,216 the install's work buffer holds", nullptr },
        { "an English licence the page reads whole", IDR_LICENCE_ENGLISH, Filled(LICENCE_BUFFER_BYTES - 1), nullptr,
          nullptr },
        { "an English licence one byte too long", IDR_LICENCE_ENGLISH, Filled(LICENCE_BUFFER_BYTES),
          "licence-en.txt: 65,536 bytes, more than the 65,535 the licence page reads", nullptr },
        { "a Chinese licence of more lines than the list shows", IDR_LICENCE_CHINESE, Filled(600, '\r'), nullptr,
          "licence-zh.txt: 601 lines, more than the 500 the licence page shows; the rest is not shown" },
        { "a glyph atlas one byte short", IDR_GLYPH_ATLAS, Filled(ATLAS_BYTES - 1),
          "glyphs16.bin: 241,663 bytes, not the 241,664 of a glyph atlas (four planes of 512 x 944 pixels)", nullptr },
        { "a settings file without its section", kSettings, Filled(50),
          nullptr, "appcfg.ini: no \"[Config]\" section; the install appends one with its two keys" },
        { "a word index without the installer's mark", kWordIndex, Filled(50),
          nullptr, "wordindex.idx: its first byte has the top bit clear, so a later install replaces the word "
                   "base without asking" },
    };
    // The product is rebuilt from GoodItems for each case, so only the replaced item can produce a
    // message. Comparing whole vectors means an extra or missing line also fails the case.
    for (const auto &c : cases) {
        std::vector<PlainItem> items = GoodItems();
        Item(items, c.id).plain = c.bytes;
        ProductReport report;
        CheckPlainItems(items, &report);
        EXPECT_EQ(c.error ? std::vector<std::string>{ c.error } : std::vector<std::string>(), report.errors) << c.what;
        EXPECT_EQ(c.warning ? std::vector<std::string>{ c.warning } : std::vector<std::string>(), report.warnings)
            << c.what;
    }
}

TEST(ProductChecks, CompressedItemMustInflateBackToItsFile)
{
    // In the messages below, IDs 109 and 204 are named Pendrel.exe and hints_en.txt.
    std::vector<PlainItem> items = { { 109, Filled(5000, 'p') }, { 204, Filled(300, 'h') } };
    std::vector<Bytes> packed;
    for (const PlainItem &item : items) {
        // compressBound gives the worst-case stream size for the buffer. compress2 writes the real
        // length back into length, and the resize trims the buffer to it.
        uLongf length = compressBound((uLong)item.plain.size());
        Bytes stream(length);
        ASSERT_EQ(Z_OK, compress2(stream.data(), &length, item.plain.data(), (uLong)item.plain.size(), 9));
        stream.resize(length);
        packed.push_back(stream);
    }
    ProductReport report;
    CheckPackedItems(items, packed, &report);
    EXPECT_TRUE(report.errors.empty());
    // After the swap, each stream inflates to the other file: 300 'h' against 5000 'p'. Both items
    // must be reported, in item order. The report is reused, and this works only because the first
    // check added no errors.
    std::swap(packed[0], packed[1]);
    CheckPackedItems(items, packed, &report);
    EXPECT_EQ((std::vector<std::string>{ "Pendrel.exe: its compressed item does not inflate back to the file",
                                          "hints_en.txt: its compressed item does not inflate back to the file" }),
              report.errors);
}

// This runs the command through the shell with stderr merged into stdout. It appends "exit N",
// where N is the exit status, or -1 if popen failed or the process did not exit normally. The
// tests then search that text. Output longer than the 512-byte buffer is read in pieces and
// joined, so lines stay whole.
std::string Shell(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    char line[512];
    while (pipe && fgets(line, sizeof line, pipe))
        output += line;
    int status = pipe ? pclose(pipe) : -1;
    return output + "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// The generator on a whole product folder: it names every problem, writes no resource
// script, and lists the files it read for the build's dependencies.
TEST(ProductChecks, GeneratorRefusesBeforeTheResourceScript)
{
    // mkdtemp rewrites the XXXXXX in place, so this must be a writable array and not a string
    // literal.
    char folder[] = "/tmp/pdproduct.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    std::string product = std::string(folder) + "/product", out = std::string(folder) + "/out";
    mkdir(product.c_str(), 0755);
    mkdir(out.c_str(), 0755);
    ASSERT_TRUE(WriteTestProduct(product));
    // The same command runs twice, once on the good product and once after two files are grown.
    // Only the product files change between the runs.
    std::string generate = std::string(GEN_PAYLOAD) + " --out " + out + " --product-dir " + product +
                           " --encoder zlib9 --depfile " + out + "/payload.d";
    std::string made = Shell(generate);
    // The sample Pendrel.exe is 16,777,215 bytes, one byte under the limit. Growing it by two
    // bytes below is therefore enough to cross the limit.
    EXPECT_NE(std::string::npos, made.find("largest Pendrel.exe, 16,777,215 bytes (limit 16,777,216)")) << made;
    EXPECT_NE(std::string::npos, made.find("exit 0")) << made;
    std::string depfile = Shell("cat " + out + "/payload.d");
    // The depfile's first rule must start at position 0 with the script as its target and the
    // product folder as the first dependency.
    EXPECT_EQ(0u, depfile.find(out + "/payload.rc: " + product + " ")) << depfile;
    EXPECT_NE(std::string::npos, depfile.find(product + "/hints_en.txt")) << depfile;

    // truncate extends the files with zero bytes. Pendrel.exe becomes 16,777,217 bytes and
    // licence-zh.txt becomes 65,536 + 10 = 65,546. Both appear in one run, so the generator
    // reports every problem rather than stopping at the first.
    ASSERT_EQ(0, truncate((product + "/Pendrel.exe").c_str(), INSTALL_BUFFER_BYTES + 1));
    ASSERT_EQ(0, truncate((product + "/licence-zh.txt").c_str(), LICENCE_BUFFER_BYTES + 10));
    std::string refused = Shell(generate);
    EXPECT_NE(std::string::npos, refused.find("refused: Pendrel.exe: 16,777,217 bytes")) << refused;
    EXPECT_NE(std::string::npos, refused.find("refused: licence-zh.txt: 65,546 bytes")) << refused;
    EXPECT_NE(std::string::npos, refused.find("exit 1")) << refused;
    // A nonzero result from access means payload.rc does not exist. This holds whatever the
    // successful run before it left in the same out folder.
    EXPECT_NE(0, access((out + "/payload.rc").c_str(), F_OK)) << "a resource script was left to link";
    Shell("rm -rf " + std::string(folder));
}

} // namespace
