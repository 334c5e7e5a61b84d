// make_dense_song OUT.zym: writes the benchmarks' dense song, for timing the command by hand
// (time -v zymbala-cli render OUT.zym -o out.wav --loops 40).
#include <cstdio>

#include "dense_song.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_dense_song OUT.zym\n");
    return 2;
  }
  if (!zym::bench::WriteDenseSong(argv[1])) {
    std::fprintf(stderr, "make_dense_song: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
