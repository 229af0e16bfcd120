// A file's or a stream's bytes, as every part of the payload generator passes them.
#pragma once
#include <vector>

typedef std::vector<unsigned char> Bytes;
