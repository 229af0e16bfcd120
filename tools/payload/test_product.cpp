// Files of a product nobody here wrote, as far as the installer can tell: text lines that
// name their file, so each compresses well and reads back as itself.
#include "payload/test_product.h"
#include "payload/catalogue_host.h"
#include "payload/product_checks.h"
#include "base/payload_limits.h"
#include "render/glyph_cell.h"
#include "resources/resource.h"
#include <stdio.h>
#include <string.h>

static Bytes Lines(const std::string &name, size_t size)
{
    Bytes bytes;
    for (unsigned line = 0; bytes.size() < size; line++) {
        std::string text = name + " line " + std::to_string(line) + " of a publisher's file\r\n";
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.resize(size);
    return bytes;
}

// Sizes that follow no pattern of the sample's: the glyph atlas as it must be, the word
// index marked as the installer's, the settings file with its section, the main program
// one byte under what the install can inflate.
static Bytes TestFile(const SampleSpec &spec)
{
    std::string name = spec.file;
    if (spec.id == IDR_GLYPH_ATLAS)
        return Lines(name, ATLAS_BYTES);
    if (name == "Pendrel.exe")
        return Lines(name, INSTALL_BUFFER_BYTES - 1);
    if (name == "appcfg.ini") {
        Bytes bytes = Lines(name, 4000);
        const char tail[] = "\r\n[Config]\r\nUseBmpFont=0\r\nForceLanguage=0\r\n";
        bytes.insert(bytes.end(), tail, tail + strlen(tail));
        return bytes;
    }
    Bytes bytes = Lines(name, 700 + (size_t)spec.n * 7919 % 61001);
    if (name == "wordindex.idx")
        bytes[0] = 0x80;
    return bytes;
}

static bool Write(const std::string &path, const Bytes &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file) {
        fprintf(stderr, "gen_payload: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

bool WriteTestProduct(const std::string &dir)
{
    bool ok = true;
    for (const SampleSpec &spec : kSampleCatalogue)
        ok = ok && Write(dir + "/" + spec.file, TestFile(spec));
    ok = ok && Write(dir + "/" + ItemName(IDR_LICENCE_CHINESE), Lines("licence", 3000));
    ok = ok && Write(dir + "/" + ItemName(IDR_LICENCE_ENGLISH), Lines("licence", 5000));
    return ok;
}
