// The stand-in for every file whose content the installer never reads: pseudo-random noise,
// which nothing compresses, and runs, which cost next to nothing, mixed in the shares that
// give each kind the compressed size of the files it stands for.
#include "sample_content_internal.h"
#include <algorithm>
#include <string.h>

struct FillerShape {
    SampleKind kind;
    unsigned head;          // noise the file opens with and never repeats: headers, vocabulary
    unsigned unit;          // then each unit is fresh noise followed by a run of its last byte
    unsigned noisePpm;      // noise per million bytes after the head
    unsigned noiseBits;     // random bits in each of those noise bytes (the head's have 8)
    unsigned char mark;     // bits set in the first byte
};

// Tuned until the build's encoder (zopfli, 2 iterations) packed each kind's catalogue rows
// to within 1% of the files they stand for, and each data file to within 1%: the data
// files are nearly all of the payload. Data keeps its 16-byte records' rhythm, a short
// match after a few literals, and 4-bit noise, full of short matches that zopfli declines
// and zlib's level 9 takes: inflating it costs what the real records cost, and zlib packs
// it 7% worse, which is how the image tests tell a quick build from a shipped one. The word
// index's top bit marks an old word base as the installer's (install/run_install.cpp).
static const FillerShape kShapes[] = {
    { SAMPLE_DATA,         4096,  16, 568100, 4, 0x80 },
    { SAMPLE_CHAR_TABLE,      0,  16, 358237, 8, 0 },
    { SAMPLE_WORD_LIST,     800, 256, 208967, 8, 0 },
    { SAMPLE_HINTS,         400, 256,  60843, 8, 0 },
    { SAMPLE_CODE_TABLE,      0, 256, 920855, 8, 0 },
    { SAMPLE_HTML,          500, 256,  30093, 8, 0 },
    { SAMPLE_BMP_PALETTE,     0, 256,   4659, 8, 0 },
    { SAMPLE_BMP_RGB,         0, 256,  32791, 8, 0 },
    { SAMPLE_PNG,           200, 256,  43620, 8, 0 },
};

// One noise byte in eight takes any value, whatever the bits: rare values get long codes,
// as a real file's uncommon bytes do, and inflating those takes zlib's second table lookup.
static void PutNoise(SamplePrng *prng, unsigned bits, unsigned char *p, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t r = NextRandom(prng);
        p[i] = (unsigned char)((r & 7) == 0 ? r >> 24 : r >> (32 - bits));
    }
}

bool MakeFiller(const SampleSpec &sample, Bytes *out, std::string *error)
{
    const FillerShape *shape = NULL;
    for (const FillerShape &s : kShapes)
        if (s.kind == sample.kind)
            shape = &s;
    if (!shape)
        return SampleFail(error, "no filler for sample kind " + std::to_string((int)sample.kind));

    out->assign(sample.bytes, 0);
    unsigned char *p = out->data();
    SamplePrng prng = SeedPrng(sample.id);
    size_t head = std::min((size_t)shape->head, out->size());
    PutNoise(&prng, 8, p, head);
    // Each unit takes the noise the share owes by its end, less what the units before took,
    // so that the share holds to the byte whatever the unit.
    uint64_t taken = 0;
    for (size_t start = head, i = 1; start < out->size(); start += shape->unit, ++i) {
        size_t end = std::min(start + shape->unit, out->size());
        uint64_t owed = (uint64_t)i * shape->unit * shape->noisePpm / 1000000;
        size_t noise = (size_t)std::min<uint64_t>(owed - taken, end - start);
        taken = owed;
        PutNoise(&prng, shape->noiseBits, p + start, noise);
        unsigned char last = start + noise > 0 ? p[start + noise - 1] : 0;
        memset(p + start + noise, last, end - start - noise);
    }
    if (!out->empty())
        p[0] |= shape->mark;
    return true;
}
