/* play_sdl SONG [SECONDS]: a game's music. Plays the song's loop for ever through SDL2 (or
 * for SECONDS); D mutes and unmutes the drums, Escape or closing the window ends it. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <zymbala/zymbala.h>

/* The audio thread owns the player: one call a block, nothing else. */
static void SDLCALL fill(void* userdata, Uint8* stream, int len) {
  zym_player_render_s16(*(zym_player**)userdata, (int16_t*)stream, (size_t)len / 4);
}

int main(int argc, char** argv) {
  char error[512];
  SDL_AudioSpec want, got;
  SDL_AudioDeviceID device;
  SDL_Window* window;
  SDL_Event event;
  zym_song* song;
  zym_player* player = NULL;
  int drums_muted = 0, running = 1, track;
  const Uint32 stop_at = argc > 2 ? (Uint32)(atof(argv[2]) * 1000) : 0;
  if (argc < 2) {
    fprintf(stderr, "usage: %s SONG [SECONDS]\n", argv[0]);
    return 2;
  }
  if (!(song = zym_song_load_file(argv[1], error, sizeof error))) {
    fprintf(stderr, "%s\n", error);
    return 1;
  }
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_zero(want);
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = fill;
  want.userdata = &player;
  /* The player is made for the rate the device gives, before the device is unpaused. */
  device = SDL_OpenAudioDevice(NULL, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0 || !(player = zym_player_new(song, got.freq))) {
    fprintf(stderr, "no sound device: %s\n", SDL_GetError());
    return 1;
  }
  window = SDL_CreateWindow("Zymbala player: D mutes the drums", SDL_WINDOWPOS_UNDEFINED,
                            SDL_WINDOWPOS_UNDEFINED, 360, 120, 0);
  SDL_PauseAudioDevice(device, 0);
  while (running) {
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = 0;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = 0;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_d && !event.key.repeat) {
        drums_muted = !drums_muted;
        /* The player belongs to the audio thread: take it over for the call. */
        SDL_LockAudioDevice(device);
        for (track = ZYM_FIRST_DRUM_TRACK; track < ZYM_TRACK_COUNT; ++track)
          zym_player_set_track_muted(player, track, drums_muted);
        SDL_UnlockAudioDevice(device);
        printf("drums %s\n", drums_muted ? "muted" : "on");
      }
    }
    if (stop_at && SDL_GetTicks() >= stop_at) running = 0;
    SDL_Delay(10);
  }
  SDL_CloseAudioDevice(device);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  zym_player_free(player);
  zym_song_free(song);
  return 0;
}
