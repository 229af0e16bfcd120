// What the installer can install, checked before the build writes the executable: every
// item against the buffer the installer inflates it into, the glyph atlas's size, the
// settings file's section, and every compressed item against the file it came from.
#pragma once
#include "payload/pack_items.h"
#include <string>
#include <vector>

// The file an item is installed as (or, for a licence, read from): for messages.
std::string ItemName(int id);

// One line a problem, naming the file, its size and the limit. errors stop the build;
// warnings are printed and the build goes on.
struct ProductReport {
    std::vector<std::string> errors, warnings;
};

// The plain items against the installer's limits.
void CheckPlainItems(const std::vector<PlainItem> &items, ProductReport *report);

// Every compressed item must inflate back to exactly its plain item.
void CheckPackedItems(const std::vector<PlainItem> &items, const std::vector<Bytes> &packed,
                      ProductReport *report);

// One line for the build log: the largest catalogue item against the limit, and the whole.
std::string DescribeProduct(const std::vector<PlainItem> &items, const std::vector<Bytes> &packed);

// Numbers as the messages show them: 16,777,216.
std::string Grouped(unsigned long long number);
