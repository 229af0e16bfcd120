// Sample programs: the PE stub, which runs, then lines of text up to the catalogue's size.
#include "sample_content_internal.h"
#include <string.h>

// Offset of the PE header offset in the MZ header, and the sizes of the COFF header and of one
// section header.
enum {
    PE_OFFSET_FIELD = 0x3C,
    COFF_HEADER_BYTES = 20,
    SECTION_HEADER_BYTES = 40
};

// Little-endian reads with no bounds check: CheckPeStub tests each range before reading it.
static uint32_t ReadLe32(const Bytes &b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
           (uint32_t)b[at + 3] << 24;
}

static unsigned ReadLe16(const Bytes &b, size_t at)
{
    return (unsigned)b[at] | (unsigned)b[at + 1] << 8;
}

// The overlay goes after the stub's last byte, so every section must lie inside the stub:
// a truncated stub would otherwise have filler read as code.
static bool CheckPeStub(const Bytes &stub, std::string *error)
{
    if (stub.size() < PE_OFFSET_FIELD + 4 || stub[0] != 'M' || stub[1] != 'Z')
        return SampleFail(error, "stub is not an MZ executable");
    // The bound leaves room for the "PE\0\0" signature and the whole COFF header. The stub is
    // already known to be at least 64 bytes, so the subtraction cannot wrap.
    size_t pe = ReadLe32(stub, PE_OFFSET_FIELD);
    if (pe > stub.size() - 4 - COFF_HEADER_BYTES || memcmp(&stub[pe], "PE\0\0", 4) != 0)
        return SampleFail(error, "stub has no PE header");
    size_t coff = pe + 4;
    // The section count is at COFF offset 2 and the optional header's size at offset 16. The
    // section table follows the optional header.
    unsigned sections = ReadLe16(stub, coff + 2);
    size_t table = coff + COFF_HEADER_BYTES + ReadLe16(stub, coff + 16);
    if (table + (size_t)sections * SECTION_HEADER_BYTES > stub.size())
        return SampleFail(error, "stub's section table runs past its end");
    for (unsigned i = 0; i < sections; ++i) {
        size_t header = table + (size_t)i * SECTION_HEADER_BYTES;
        // The raw data's offset (at +20) plus its size (at +16), summed in 64 bits so that large
        // values cannot wrap past the check.
        uint64_t rawEnd = (uint64_t)ReadLe32(stub, header + 20) + ReadLe32(stub, header + 16);
        if (rawEnd > stub.size())
            return SampleFail(error, "stub's section " + std::to_string(i) +
                                         " runs past its end");
    }
    return true;
}

bool MakeExe(const SampleSpec &sample, const Bytes &exeStub, Bytes *out, std::string *error)
{
    if (!CheckPeStub(exeStub, error))
        return false;
    // The stub must be strictly smaller than the catalogue size, so at least one filler byte
    // follows it.
    if (exeStub.size() >= sample.bytes)
        return SampleFail(error, "stub of " + std::to_string(exeStub.size()) +
                                     " bytes leaves no room below " + std::to_string(sample.bytes));
    *out = exeStub;
    out->reserve(sample.bytes);
    // The line repeats from the stub's end: byte k after the stub is filler[k % filler.size()],
    // and the last repeat is cut at sample.bytes.
    std::string filler = std::string("Pendrel Writer sample program ") + sample.file + "\r\n";
    while (out->size() < sample.bytes)
        out->push_back((unsigned char)filler[(out->size() - exeStub.size()) % filler.size()]);
    return true;
}
