// Joins the installer's catalogue rows and the sample generator's rows by catalogue place.
#include "catalogue_host.h"
#include <stdexcept>

namespace {

// One catalogue row reduced to its place, ID and file name; the other macro arguments are dropped.
struct Listed {
    int n, id;
    const char *file;
};

const Listed kListed[] = {
#define CATALOGUE_ROW(n, id, file, ro, hid, req, wb, p1, p2) { n, id, file },
#include "../../install/catalogue_rows.h"
#undef CATALOGUE_ROW
};

// Sample rows give place, kind and size; id and file stay zero and null for Join to fill in.
const SampleSpec kShapes[] = {
#define SAMPLE_ROW(n, kind, bytes) { n, 0, nullptr, SAMPLE_##kind, bytes },
#include "sample_rows.h"
#undef SAMPLE_ROW
};

// These check only the counts; Join checks that the places line up.
static_assert(sizeof kListed / sizeof kListed[0] == CATALOGUE_SIZE, "one catalogue row a file");
static_assert(sizeof kShapes / sizeof kShapes[0] == CATALOGUE_SIZE, "one sample row a catalogue row");

std::vector<SampleSpec> Join()
{
    std::vector<SampleSpec> joined;
    for (int i = 0; i < CATALOGUE_SIZE; i++) {
        // Rows are paired by index, so a row moved in one table but not the other throws here.
        if (kShapes[i].n != kListed[i].n)
            throw std::logic_error("sample_rows.h is out of step with catalogue_rows.h");
        SampleSpec spec = kShapes[i];
        spec.id = kListed[i].id;
        spec.file = kListed[i].file;
        joined.push_back(spec);
    }
    return joined;
}

} // namespace

// Built during static initialisation, so an exception from Join ends the program before main runs.
const std::vector<SampleSpec> kSampleCatalogue = Join();
