// Helpers the sample makers share: PRNG, text writers, iconv.
#include "sample_content_internal.h"
#include <errno.h>
#include <iconv.h>

SamplePrng SeedPrng(int resourceId)
{
    // Spread neighbouring IDs apart and keep the state non-zero, which xorshift needs.
    uint32_t s = (uint32_t)resourceId * 0x9E3779B9u ^ 0xA5F1523Du;
    // An all-zero xorshift state would stay zero forever, so a mixed value of zero is replaced by
    // 1. The eight draws that follow move the state away from the plain mix of the ID.
    SamplePrng prng = { s != 0 ? s : 1u };
    for (int i = 0; i < 8; ++i)
        NextRandom(&prng);
    return prng;
}

// xorshift32 with shifts 13, 17 and 5: a non-zero state never becomes zero, and the same seed
// gives the same stream everywhere.
uint32_t NextRandom(SamplePrng *prng)
{
    uint32_t x = prng->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    prng->state = x;
    return x;
}

// error may be null; the caller then gets only the false.
bool SampleFail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

void AppendText(Bytes *out, const std::string &text)
{
    out->insert(out->end(), text.begin(), text.end());
}

void AppendCrLf(Bytes *out)
{
    out->push_back('\r');
    out->push_back('\n');
}

bool EncodeUtf8(const char *charset, const std::string &utf8, Bytes *out, std::string *error)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == (iconv_t)-1)
        return SampleFail(error, std::string("iconv cannot convert UTF-8 to ") + charset);

    // No character grows when going from UTF-8 to a double-byte charset.
    std::string in = utf8;
    // Four spare bytes beyond the input length, as room for the output; iconv needs the input copy
    // because it takes a non-const pointer.
    Bytes buffer(in.size() + 4);
    char *inPtr = &in[0];
    size_t inLeft = in.size();
    char *outPtr = (char *)buffer.data();
    size_t outLeft = buffer.size();
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // errno is saved before iconv_close, which may change it.
    int savedErrno = errno;
    iconv_close(cd);
    if (rc == (size_t)-1) {
        // inLeft counts the bytes not yet converted, so this is the offset of the first byte that
        // has no code in the charset.
        size_t at = in.size() - inLeft;
        return SampleFail(error, std::string("no ") + charset + " code for text at byte " +
                                     std::to_string(at) + " (errno " +
                                     std::to_string(savedErrno) + ")");
    }
    // Keeps only the bytes written. On failure *out is left untouched.
    buffer.resize(buffer.size() - outLeft);
    *out = buffer;
    return true;
}
