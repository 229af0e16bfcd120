// The installer's limits applied to a product's files at build time.
#include "payload/product_checks.h"
#include "payload/catalogue_host.h"
#include "base/payload_limits.h"
#include "render/glyph_cell.h"
#include "resources/resource.h"
#include <algorithm>
#include <string.h>
#include <zlib.h>

// ItemName returns these names, so CheckProductFolder also expects the licence files under them.
static const char kLicenceChineseName[] = "licence-zh.txt";
static const char kLicenceEnglishName[] = "licence-en.txt";

// Licence IDs are looked up first, then the first catalogue row with the ID. An unknown ID still
// gets a name, such as "item 7", so messages never come out empty.
std::string ItemName(int id)
{
    if (id == IDR_LICENCE_CHINESE)
        return kLicenceChineseName;
    if (id == IDR_LICENCE_ENGLISH)
        return kLicenceEnglishName;
    for (const SampleSpec &spec : kSampleCatalogue)
        if (spec.id == id)
            return spec.file;
    return "item " + std::to_string(id);
}

// Puts a comma before each digit that has a multiple of three digits after it: for 16777216 (eight
// digits), commas go before index 2 and index 5, giving "16,777,216".
std::string Grouped(unsigned long long number)
{
    std::string digits = std::to_string(number), out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

static bool IsLicence(int id)
{
    return id == IDR_LICENCE_CHINESE || id == IDR_LICENCE_ENGLISH;
}

// Counts CR bytes plus one, so a trailing CR LF counts as starting one more line: "a\r\nb\r\n"
// gives 3.
static size_t CountLines(const Bytes &text)
{
    return (size_t)std::count(text.begin(), text.end(), '\r') + 1;
}

static bool Contains(const Bytes &bytes, const char *text)
{
    return std::search(bytes.begin(), bytes.end(), text, text + strlen(text)) != bytes.end();
}

void CheckPlainItems(const std::vector<PlainItem> &items, ProductReport *report)
{
    for (const PlainItem &item : items) {
        std::string name = ItemName(item.id), size = Grouped(item.plain.size()) + " bytes";
        // A licence must be strictly smaller than LICENCE_BUFFER_BYTES, so the message names one
        // less as the most it can hold.
        if (IsLicence(item.id) && item.plain.size() >= LICENCE_BUFFER_BYTES)
            report->errors.push_back(name + ": " + size + ", more than the " + Grouped(LICENCE_BUFFER_BYTES - 1) +
                                     " the licence page reads");
        // Other items may fill the work buffer exactly: only a size above INSTALL_BUFFER_BYTES is
        // an error.
        if (!IsLicence(item.id) && item.plain.size() > INSTALL_BUFFER_BYTES)
            report->errors.push_back(name + ": " + size + ", more than the " + Grouped(INSTALL_BUFFER_BYTES) +
                                     " the install's work buffer holds");
        if (item.id == IDR_GLYPH_ATLAS && item.plain.size() != ATLAS_BYTES)
            report->errors.push_back(name + ": " + size + ", not the " + Grouped(ATLAS_BYTES) +
                                     " of a glyph atlas (four planes of 512 x 944 pixels)");
        // Only the Chinese licence is counted against the page's line limit.
        if (item.id == IDR_LICENCE_CHINESE && CountLines(item.plain) > LICENCE_MAX_LINES)
            report->warnings.push_back(name + ": " + Grouped(CountLines(item.plain)) + " lines, more than the " +
                                       Grouped(LICENCE_MAX_LINES) + " the licence page shows; the rest is not shown");
        // These two checks go by installed file name, not resource ID, so they apply wherever the
        // catalogue lists the file.
        if (name == "appcfg.ini" && !Contains(item.plain, "[Config]"))
            report->warnings.push_back(name + ": no \"[Config]\" section; the install appends one with its two keys");
        // An empty word index gets the same warning as one whose first byte has the top bit clear.
        if (name == "wordindex.idx" && (item.plain.empty() || !(item.plain[0] & 0x80)))
            report->warnings.push_back(name + ": its first byte has the top bit clear, so a later install replaces "
                                              "the word base without asking");
    }
}

void CheckPackedItems(const std::vector<PlainItem> &items, const std::vector<Bytes> &packed,
                      ProductReport *report)
{
    Bytes buffer;
    // Items and streams are paired by index; any extra entries in the longer vector go unchecked.
    for (size_t i = 0; i < items.size() && i < packed.size(); i++) {
        const Bytes &plain = items[i].plain;
        // One spare byte: a stream that inflates to even one byte more than the file then gives a
        // different length or Z_BUF_ERROR, instead of fitting exactly.
        buffer.assign(plain.size() + 1, 0);
        uLongf length = (uLongf)buffer.size();
        int result = uncompress(buffer.data(), &length, packed[i].data(), (uLong)packed[i].size());
        if (result != Z_OK || length != plain.size() || !std::equal(plain.begin(), plain.end(), buffer.begin()))
            report->errors.push_back(ItemName(items[i].id) + ": its compressed item does not inflate back to the file");
    }
}

std::string DescribeProduct(const std::vector<PlainItem> &items, const std::vector<Bytes> &packed)
{
    unsigned long long plainTotal = 0, packedTotal = 0;
    const PlainItem *largest = nullptr;
    for (const PlainItem &item : items) {
        plainTotal += item.plain.size();
        // Licences are left out of the "largest" search, and on equal sizes the earlier item
        // stays.
        if (!IsLicence(item.id) && (!largest || item.plain.size() > largest->plain.size()))
            largest = &item;
    }
    for (const Bytes &stream : packed)
        packedTotal += stream.size();
    std::string line = Grouped(items.size()) + " items, " + Grouped(plainTotal) + " bytes, " + Grouped(packedTotal) +
                       " compressed";
    // With no catalogue items, the line gives only the counts and totals.
    if (largest)
        line += "; largest " + ItemName(largest->id) + ", " + Grouped(largest->plain.size()) + " bytes (limit " +
                Grouped(INSTALL_BUFFER_BYTES) + ")";
    return line;
}
