// How large a payload item may inflate to where the installer reads it: the limits the build
// checks a publisher's files against, so that an item the installer cannot read never ships.
#pragma once

enum {
    INSTALL_BUFFER_BYTES = 16 * 1024 * 1024,    // the install's one work buffer: any catalogue file
    LICENCE_BUFFER_BYTES = 65536,               // a licence text and its terminating NUL
    LICENCE_MAX_LINES = 500                     // the Chinese licence's lines the list shows
};
