// Sample product files for the payload: deterministic, exactly as long as the catalogue
// says, and as compressible as the product's own files of each kind. Only what the
// installer reads has real content: the settings file, the programs and the licences.
#pragma once
#include "payload/bytes.h"
#include <string>

// One value per "kind" column of payload/sample_rows.h (prefixed SAMPLE_). Apart from the
// settings file, the atlas and the programs, a kind only says how its files compress.
enum SampleKind {
    SAMPLE_DATA,            // word-base data; first byte has its top bit set
    SAMPLE_CHAR_TABLE,      // character tables: codes, strokes, frequencies
    SAMPLE_WORD_LIST,       // word lists
    SAMPLE_HINTS,           // hint texts
    SAMPLE_CODE_TABLE,      // GBK <-> Big5 code tables
    SAMPLE_HTML,            // help pages
    SAMPLE_BMP_PALETTE,     // 1- and 8-bit pictures
    SAMPLE_BMP_RGB,         // 24-bit pictures
    SAMPLE_PNG,             // window shots
    SAMPLE_SETTINGS,        // appcfg.ini
    SAMPLE_ATLAS,           // the glyph atlas (made by tools/atlas, not here)
    SAMPLE_EXE              // runnable Windows executable
};

struct SampleSpec {
    int n;                  // catalogue position, 1-100
    int id;                 // resource ID
    const char *file;       // installed file name
    SampleKind kind;
    unsigned bytes;         // exact size of the file
};

// Makes the sample file for one catalogue row. exeStub is a small runnable PE that
// SAMPLE_EXE pads up to sample.bytes. On failure returns false and says why in error.
bool MakeSampleFile(const SampleSpec &sample, const Bytes &exeStub, Bytes *out,
                    std::string *error);

// The installer's licence texts: GBK (Chinese) and ASCII (English), CR LF line ends,
// each ending with CR LF and shorter than 65,536 bytes. Chinese lines are at most
// 50 bytes and use only GB2312 characters that the glyph atlas draws.
Bytes MakeChineseLicence();
Bytes MakeEnglishLicence();
