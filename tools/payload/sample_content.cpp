// MakeSampleFile: picks the maker for a catalogue row's kind and holds it to the exact size.
#include "sample_content_internal.h"

static bool MakeByKind(const SampleSpec &sample, const Bytes &exeStub, Bytes *out,
                       std::string *error)
{
    switch (sample.kind) {
    case SAMPLE_SETTINGS:   return MakeSettings(sample, out, error);
    case SAMPLE_ATLAS:      return SampleFail(error, "atlas comes from the atlas builder");
    case SAMPLE_EXE:        return MakeExe(sample, exeStub, out, error);
    default:                return MakeFiller(sample, out, error);
    }
}

bool MakeSampleFile(const SampleSpec &sample, const Bytes &exeStub, Bytes *out,
                    std::string *error)
{
    out->clear();
    std::string why;
    bool ok = MakeByKind(sample, exeStub, out, &why);
    // A maker that misjudged the size would corrupt the installer's offsets silently.
    if (ok && out->size() != sample.bytes) {
        ok = false;
        why = "made " + std::to_string(out->size()) + " bytes, catalogue says " +
              std::to_string(sample.bytes);
    }
    if (!ok) {
        out->clear();
        return SampleFail(error, std::string(sample.file ? sample.file : "?") + ": " + why);
    }
    return true;
}
