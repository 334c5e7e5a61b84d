/* write_wav SONG OUT.wav [LOOPS]: renders a song LOOPS times (default 1) at 48000 Hz into a
 * 16-bit stereo WAV file, as `zymbala-cli render --loops LOOPS` does. */
#include <stdio.h>
#include <stdlib.h>
#include <zymbala/zymbala.h>

enum { kRate = 48000, kBlock = 4096 };

static void put32(unsigned char* at, unsigned long v) {
  at[0] = (unsigned char)(v & 0xff);
  at[1] = (unsigned char)((v >> 8) & 0xff);
  at[2] = (unsigned char)((v >> 16) & 0xff);
  at[3] = (unsigned char)((v >> 24) & 0xff);
}

/* The 44-byte header of a PCM WAV holding `bytes` bytes of 16-bit stereo samples. */
static void wav_header(unsigned char* h, unsigned long bytes) {
  static const unsigned char kFormat[16] = {16, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int i;
  for (i = 0; i < 4; ++i) {
    h[i] = (unsigned char)"RIFF"[i];
    h[8 + i] = (unsigned char)"WAVE"[i];
    h[12 + i] = (unsigned char)"fmt "[i];
    h[36 + i] = (unsigned char)"data"[i];
  }
  put32(h + 4, 36 + bytes);
  for (i = 0; i < 16; ++i) h[16 + i] = kFormat[i];
  put32(h + 24, kRate);
  put32(h + 28, kRate * 4UL);
  h[32] = 4;  /* bytes a frame */
  h[34] = 16; /* bits a sample */
  put32(h + 40, bytes);
}

static int little_endian(void) {
  const unsigned short one = 1;
  return *(const unsigned char*)&one == 1;
}

int main(int argc, char** argv) {
  char error[512];
  unsigned char header[44];
  int16_t block[2 * kBlock];
  unsigned long bytes = 0;
  size_t frames, i;
  zym_song* song;
  zym_player* player;
  FILE* out;
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: %s SONG OUT.wav [LOOPS]\n", argv[0]);
    return 2;
  }
  song = zym_song_load_file(argv[1], error, sizeof error);
  if (!song) {
    fprintf(stderr, "%s\n", error);
    return 1;
  }
  player = zym_player_new(song, kRate);
  zym_player_set_loops(player, argc == 4 ? atoi(argv[3]) : 1);
  if (zym_player_loops_done(player) != 0 || !(out = fopen(argv[2], "wb"))) return 1;
  wav_header(header, 0);
  fwrite(header, 1, sizeof header, out);
  while ((frames = zym_player_render_s16(player, block, kBlock)) > 0) {
    if (!little_endian())
      for (i = 0; i < 2 * frames; ++i)
        block[i] = (int16_t)(((uint16_t)block[i] >> 8) | ((uint16_t)block[i] << 8));
    fwrite(block, sizeof block[0], 2 * frames, out);
    bytes += (unsigned long)(4 * frames);
  }
  /* The sizes are known only now. */
  wav_header(header, bytes);
  if (fseek(out, 0, SEEK_SET) != 0 || fwrite(header, 1, sizeof header, out) != sizeof header ||
      fclose(out) != 0) {
    fprintf(stderr, "%s: could not be written\n", argv[2]);
    return 1;
  }
  zym_player_free(player);
  zym_song_free(song);
  return 0;
}
