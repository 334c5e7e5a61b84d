/* zymbala.h: plays Zymbala songs (.zym) inside a game or any other program.
 *
 * Load a song once, make a player for it at your output rate, and call a render function
 * from your audio callback: it writes interleaved stereo frames (left, right), the song's
 * loop repeating for ever unless zym_player_set_loops says otherwise. The samples are the
 * ones `zymbala-cli render` writes for the same song, rate and loop count.
 *
 * Threads: a player belongs to one thread at a time (your audio thread, say); use it from
 * another only after handing it over with a lock or a queue of your own. The render calls,
 * and the mute, seek, step and loop calls, never allocate, lock or wait, so they may run in a
 * real-time callback. A song is only read once loaded: players on several threads may share
 * it. Free a song after the last of its players.
 *
 * Errors: the load calls return NULL and write why into `error` (the same text the
 * command-line tool gives), truncated to `error_size` bytes and always terminated when
 * error_size > 0. Every call takes NULL pointers without harm.
 */
#ifndef ZYMBALA_ZYMBALA_H
#define ZYMBALA_ZYMBALA_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ZYM_API __attribute__((visibility("default")))
#else
#define ZYM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A song has 16 tracks: 0 to 7 the melody tracks "1" to "8", 8 to 15 the drum tracks
 * "Q" to "I". */
#define ZYM_TRACK_COUNT 16
#define ZYM_FIRST_DRUM_TRACK 8
/* The output rates a player takes, in frames a second. */
#define ZYM_LOWEST_RATE 8000
#define ZYM_HIGHEST_RATE 384000

typedef struct zym_song zym_song;
typedef struct zym_player zym_player;

/* The library's version, "MAJOR.MINOR.PATCH". */
ZYM_API const char* zym_version(void);

/* A song from the bytes of a .zym file (copied: `data` may go once this returns). */
ZYM_API zym_song* zym_song_load(const void* data, size_t size, char* error, size_t error_size);
/* A song from a .zym file; only a regular file is read. */
ZYM_API zym_song* zym_song_load_file(const char* path, char* error, size_t error_size);
ZYM_API void zym_song_free(zym_song* song);

/* A player of `song` from its first step, the loop for ever; NULL for a rate outside
 * ZYM_LOWEST_RATE .. ZYM_HIGHEST_RATE (or when memory runs out). Allocates: call it outside
 * the audio callback. */
ZYM_API zym_player* zym_player_new(const zym_song* song, int sample_rate);
ZYM_API void zym_player_free(zym_player* player);

/* 0 plays the loop for ever (the default). N > 0 plays as `zymbala-cli render --loops N`:
 * from the start to the loop end, the loop section N - 1 more times, then what still sounds
 * rings out, and the render calls return 0 from then on. Called before the first render,
 * the output equals that render from its first sample. Called later, N counts the loop ends
 * since the start or the last seek; when N of them have already passed, the song ends at the
 * next loop end; once the song has ended or rings out, N holds from the next seek. A negative
 * N counts as 0. */
ZYM_API void zym_player_set_loops(zym_player* player, int loops);

/* Write up to `frames` interleaved stereo frames (2 * frames samples) into `out` and return
 * how many were written: all of them, unless the song ended (then fewer, and 0 after). */
ZYM_API size_t zym_player_render_s16(zym_player* player, int16_t* out, size_t frames);
/* The same as floats within [-1, 1]; the s16 samples are these rounded. */
ZYM_API size_t zym_player_render_f32(zym_player* player, float* out, size_t frames);

/* Mutes (muted != 0) or unmutes `track` (0 .. 15) for this player alone. A muted track's
 * new notes do not start; a note already sounding ends as it would. */
ZYM_API void zym_player_set_track_muted(zym_player* player, int track, int muted);
/* Plays on from `step` (clamped to 0 .. loop end - 1), every voice cut, the loops counted
 * from zero again. */
ZYM_API void zym_player_seek_step(zym_player* player, int step);
/* The step that the frame rendered next belongs to. */
ZYM_API int zym_player_step(const zym_player* player);
/* Loop ends that the frames rendered so far have passed. */
ZYM_API int zym_player_loops_done(const zym_player* player);

/* Extras. The rate the player renders at. */
ZYM_API int zym_player_sample_rate(const zym_player* player);
/* 1 once the song has ended (only with a loop count), else 0. */
ZYM_API int zym_player_finished(const zym_player* player);
/* The song's loop section: its first step and the step after its last. */
ZYM_API int zym_song_loop_start(const zym_song* song);
ZYM_API int zym_song_loop_end(const zym_song* song);

#ifdef __cplusplus
}
#endif

#endif /* ZYMBALA_ZYMBALA_H */
