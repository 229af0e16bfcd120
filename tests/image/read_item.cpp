// Prints the file a payload item of an installer inflates to: read_item EXE ID. For the test
// that changes a publisher's file and reads it back out of the rebuilt installer.
#include "pe_image.h"
#include <stdio.h>
#include <stdlib.h>
#include <vector>
#include <zlib.h>

int main(int argc, char **argv)
{
    PeImage image;
    std::string error;
    if (argc != 3 || !LoadPeImage(argv[1], &image, &error)) {
        fprintf(stderr, "read_item: %s\n", argc != 3 ? "usage: read_item EXE ID" : error.c_str());
        return 2;
    }
    auto texts = ReadResources(image)["TEXT"];
    int id = atoi(argv[2]);
    if (!texts.count(id)) {
        fprintf(stderr, "read_item: %s holds no item %d\n", argv[1], id);
        return 1;
    }
    std::vector<unsigned char> plain(16 * 1024 * 1024 + 1);
    uLongf length = (uLongf)plain.size();
    if (uncompress(plain.data(), &length, texts[id].data, texts[id].size) != Z_OK) {
        fprintf(stderr, "read_item: item %d does not inflate\n", id);
        return 1;
    }
    return fwrite(plain.data(), 1, length, stdout) == length ? 0 : 1;
}
