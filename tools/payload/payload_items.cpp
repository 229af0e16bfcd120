// The payload's plain items: the generated samples, or a publisher's product folder.
#include "payload/payload_items.h"
#include "atlas/atlas.h"
#include "payload/catalogue_host.h"
#include "payload/product_checks.h"
#include "resources/resource.h"
#include <dirent.h>
#include <set>
#include <stdio.h>
#include <string.h>

// Prints the message under the tool's name and returns false, so callers can end with "return
// Fail(...)"; CheckProductFolder assigns the result instead, to keep reporting after the first
// problem.
static bool Fail(const std::string &message)
{
    fprintf(stderr, "gen_payload: %s\n", message.c_str());
    return false;
}

// Reads the whole file in 64 KiB chunks and returns false if it cannot be opened or a read fails;
// on a read failure out may already hold part of the file.
static bool ReadFile(const std::string &path, Bytes *out)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    out->clear();
    unsigned char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
        out->insert(out->end(), chunk, chunk + n);
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

// A real product folder must hold exactly the catalogue's files and the two licences.
static bool CheckProductFolder(const std::string &dir)
{
    // The licence names come from ItemName, the rest from the catalogue; two rows with the same
    // file name would be a single expected entry.
    std::set<std::string> expected = { ItemName(IDR_LICENCE_CHINESE), ItemName(IDR_LICENCE_ENGLISH) };
    for (const SampleSpec &sample : kSampleCatalogue)
        expected.insert(sample.file);

    DIR *listing = opendir(dir.c_str());
    if (!listing)
        return Fail("product folder " + dir + " cannot be read");
    std::set<std::string> present;
    // Every entry except "." and ".." counts, sub-folders included, so a stray folder fails the
    // check just as a stray file does.
    while (dirent *entry = readdir(listing))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            present.insert(entry->d_name);
    closedir(listing);

    // A problem clears ok but both loops carry on, so one run reports every missing name and every
    // extra name.
    bool ok = true;
    for (const std::string &name : expected)
        if (!present.count(name))
            ok = Fail("product folder lacks " + name);
    for (const std::string &name : present)
        if (!expected.count(name))
            ok = Fail("product folder holds " + name + ", which the catalogue does not list");
    return ok;
}

static bool LoadProductFile(const std::string &dir, const std::string &name, Bytes *out,
                            std::vector<std::string> *inputs)
{
    // The path is recorded before the read, so a file that cannot be read is still listed among
    // the build's inputs.
    inputs->push_back(dir + "/" + name);
    return ReadFile(dir + "/" + name, out) ? true : Fail("cannot read " + dir + "/" + name);
}

// Every plain item in the order of the resource script: the catalogue, then the licences.
bool CollectItems(const char *unifont, const char *stubPath, const char *productDir,
                  std::vector<PlainItem> *items, std::vector<std::string> *inputs)
{
    Bytes stub, atlas, licenceChinese, licenceEnglish;
    std::string error;
    if (productDir) {
        // The folder itself too: a file added or removed changes it.
        inputs->push_back(productDir);
        if (!CheckProductFolder(productDir) ||
            !LoadProductFile(productDir, ItemName(IDR_LICENCE_CHINESE), &licenceChinese, inputs) ||
            !LoadProductFile(productDir, ItemName(IDR_LICENCE_ENGLISH), &licenceEnglish, inputs))
            return false;
    } else {
        // Only the sample payload needs these two paths; with a product folder both are ignored.
        if (!unifont || !stubPath)
            return Fail("--unifont and --stub are needed for the sample payload");
        inputs->push_back(unifont);
        inputs->push_back(stubPath);
        if (!ReadFile(stubPath, &stub))
            return Fail(std::string("cannot read ") + stubPath);
        if (!BuildGlyphAtlas(unifont, &atlas, &error))
            return Fail(error);
        licenceChinese = MakeChineseLicence();
        licenceEnglish = MakeEnglishLicence();
    }

    // The catalogue's order is the items' order. The product folder and the sample makers fill the
    // same loop, chosen row by row.
    for (const SampleSpec &sample : kSampleCatalogue) {
        Bytes plain;
        if (productDir) {
            if (!LoadProductFile(productDir, sample.file, &plain, inputs))
                return false;
        } else if (sample.kind == SAMPLE_ATLAS) {
            // The atlas is built once, above, and copied into its catalogue row.
            plain = atlas;
        } else if (!MakeSampleFile(sample, stub, &plain, &error)) {
            return Fail(std::string(sample.file) + ": " + error);
        }
        // Only generated samples are held to the catalogue's size. A product's files keep their
        // own sizes, which CheckPlainItems judges against the installer's limits.
        if (!productDir && plain.size() != sample.bytes)
            return Fail(std::string(sample.file) + " came out at the wrong size");
        items->push_back(PlainItem{ sample.id, std::move(plain) });
    }
    // The licences go after every catalogue row, Chinese before English, matching the order that
    // payload_items.h documents.
    items->push_back(PlainItem{ IDR_LICENCE_CHINESE, licenceChinese });
    items->push_back(PlainItem{ IDR_LICENCE_ENGLISH, licenceEnglish });
    return true;
}
