// A publisher's product folder for the tests: the catalogue's files and the two licences,
// with sizes unlike the sample's, the main program just under the install's work buffer.
#pragma once
#include <string>

// Writes the folder's files into dir (which must exist), leaving other files there alone.
bool WriteTestProduct(const std::string &dir);
