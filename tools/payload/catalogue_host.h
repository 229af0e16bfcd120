// The payload catalogue as the build-time generator sees it: each file's place, ID and
// name (install/catalogue_rows.h) with what the sample generator makes for it
// (payload/sample_rows.h).
#pragma once
#include "sample_content.h"
#include <vector>

enum { CATALOGUE_SIZE = 100 };

extern const std::vector<SampleSpec> kSampleCatalogue;
