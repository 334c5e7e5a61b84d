// make_dense_song OUT.zym [STEPS]: writes the benchmarks' dense song, for timing the command by
// hand. 256 steps (25.6 s) unless told; 610 steps make the 61 s song the one-pass figure is for:
//   make_dense_song dense61.zym 610
//   taskset -c 3 /usr/bin/time -v zymbala-cli render dense61.zym -o out.wav
#include <cstdio>
#include <cstdlib>

#include "dense_song.h"

int main(int argc, char** argv) {
  const int steps = argc == 3 ? std::atoi(argv[2]) : zym::bench::kDenseSteps;
  if (argc < 2 || argc > 3 || steps < 1 || steps > 4096) {
    std::fprintf(stderr, "usage: make_dense_song OUT.zym [STEPS 1..4096]\n");
    return 2;
  }
  if (!zym::bench::WriteDenseSong(argv[1], steps)) {
    std::fprintf(stderr, "make_dense_song: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
