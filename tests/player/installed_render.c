/* Built against an installed tree with pkg-config, as a game would be: renders SONG LOOPS
 * times at RATE into OUT as raw interleaved 16-bit stereo, through odd block sizes. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zymbala/zymbala.h>

int main(int argc, char** argv) {
  char error[512];
  zym_song* song;
  zym_player* player;
  FILE* out;
  int16_t block[2 * 1000];
  size_t frames, chunk = 1;
  if (argc != 5) {
    fprintf(stderr, "usage: %s SONG LOOPS RATE OUT\n", argv[0]);
    return 2;
  }
  song = zym_song_load_file(argv[1], error, sizeof error);
  if (!song) {
    fprintf(stderr, "%s\n", error);
    return 1;
  }
  player = zym_player_new(song, atoi(argv[3]));
  out = fopen(argv[4], "wb");
  if (!player || !out) return 1;
  zym_player_set_loops(player, atoi(argv[2]));
  while ((frames = zym_player_render_s16(player, block, chunk)) > 0) {
    if (fwrite(block, sizeof block[0], 2 * frames, out) != 2 * frames) return 1;
    chunk = chunk * 7 % 1000 + 1;
  }
  if (zym_player_loops_done(player) != atoi(argv[2]) || strlen(zym_version()) == 0) return 1;
  zym_player_free(player);
  zym_song_free(song);
  return fclose(out) == 0 ? 0 : 1;
}
