// Shared helpers and the makers behind MakeSampleFile; private to tools/payload.
#pragma once
#include "sample_content.h"
#include <stdint.h>
#include <string>

// xorshift32: the same stream on every compiler and library, unlike std distributions.
struct SamplePrng {
    uint32_t state;
};

SamplePrng SeedPrng(int resourceId);
uint32_t NextRandom(SamplePrng *prng);

bool SampleFail(std::string *error, const std::string &why);

void AppendText(Bytes *out, const std::string &text);
void AppendCrLf(Bytes *out);

// Converts UTF-8 text to charset ("GBK" or "BIG5") with iconv; false if any character
// has no code there.
bool EncodeUtf8(const char *charset, const std::string &utf8, Bytes *out, std::string *error);

bool MakeSettings(const SampleSpec &sample, Bytes *out, std::string *error);
bool MakeExe(const SampleSpec &sample, const Bytes &exeStub, Bytes *out, std::string *error);
// Every kind whose content the installer never reads.
bool MakeFiller(const SampleSpec &sample, Bytes *out, std::string *error);
