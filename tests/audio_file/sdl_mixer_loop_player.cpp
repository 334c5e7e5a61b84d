// Plays an audio file looping through SDL_mixer, as a game would, until the audio device has
// taken at least FRAMES frames: sdl_mixer_loop_player FILE FRAMES. Run it with SDL's disk
// driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE) to get what SDL_mixer played. The device
// takes the file's own format (16-bit stereo, 48,000 Hz), so nothing is converted.
#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE FRAMES\n", argv[0]);
    return 2;
  }
  const long long frames = std::atoll(argv[2]);
  const char* out = std::getenv("SDL_DISKAUDIOFILE");
  if (!out || SDL_Init(SDL_INIT_AUDIO) != 0) return 1;
  Mix_Init(MIX_INIT_FLAC | MIX_INIT_OGG);
  if (Mix_OpenAudio(48000, AUDIO_S16LSB, 2, 1024) != 0) {
    std::fprintf(stderr, "%s\n", Mix_GetError());
    return 1;
  }
  Mix_Music* music = Mix_LoadMUS(argv[1]);
  if (!music || Mix_PlayMusic(music, -1) != 0) {
    std::fprintf(stderr, "%s\n", Mix_GetError());
    return 1;
  }
  // The device writes its buffers to the file as fast as the driver lets it.
  struct stat st {};
  for (int waited = 0; waited < 60000; waited += 5) {
    if (stat(out, &st) == 0 && st.st_size >= frames * 4 + 8 * 4096) break;
    SDL_Delay(5);
  }
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_Quit();
  return st.st_size >= frames * 4 ? 0 : 1;
}
