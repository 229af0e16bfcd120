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
// to within 1% of the files they stand for, and zlib's level 9 (the quick build) came as
// close as the shape allows: the data files are nearly all of the payload, and the image
// tests compare the shipped installer with a quick build of it. 4-bit noise is full of
// short matches that zopfli declines and level 9 takes; how much level 9 loses by them
// depends on the unit, the stretch of noise between runs, and is most at 48 bytes, where it
// packs the data 11% worse than zopfli (the real records, 12%). Short units with 8-bit
// noise give both encoders the same size. One noise byte in eight is wide, so inflating the
// data costs what the real records cost. The word index's top bit marks an old word base as
// the installer's (install/run_install.cpp).
static const FillerShape kShapes[] = {
    { SAMPLE_DATA,         4096,  48, 650000, 4, 0x80 },
    { SAMPLE_CHAR_TABLE,      0,  16, 569000, 4, 0 },
    { SAMPLE_WORD_LIST,     800,  48, 290000, 4, 0 },
    { SAMPLE_HINTS,         400, 256,  60843, 8, 0 },
    { SAMPLE_CODE_TABLE,      0, 256, 920855, 8, 0 },
    { SAMPLE_HTML,          500, 256,  30093, 8, 0 },
    { SAMPLE_BMP_PALETTE,     0, 256,   4659, 8, 0 },
    { SAMPLE_BMP_RGB,         0,  16,  26600, 4, 0 },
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
