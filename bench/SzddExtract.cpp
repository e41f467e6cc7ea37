// SPDX-License-Identifier: GPL-3.0-or-later
// The peer of the copy benchmark: libmspack's own SZDD extraction, file to file, with the
// library's default file functions.
#include <mspack.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: szdd_extract SOURCE TARGET\n");
        return 2;
    }
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(nullptr);
    if (!szdd)
        return 1;
    msszddd_header* header = szdd->open(szdd, argv[1]);
    const int result = header ? szdd->extract(szdd, header, argv[2]) : szdd->last_error(szdd);
    if (header)
        szdd->close(szdd, header);
    mspack_destroy_szdd_decompressor(szdd);
    return result == MSPACK_ERR_OK ? 0 : 1;
}
