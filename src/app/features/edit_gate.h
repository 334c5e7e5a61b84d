// What a feature asks of the editor around a change of the song: whether it plays, whether it
// may change now, and the whole score redrawn. The editor answers from the engine, its state
// and the score (EditorGate); a test can answer as it likes. UI thread.
#pragma once

#include "app/app_state.h"
#include "app/features/shell.h"
#include "sound/sound_engine.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::app {

class EditGate {
 public:
  virtual ~EditGate() = default;
  virtual bool Playing() const = 0;
  // See EditorGate::MayEditNow.
  virtual bool MayEditNow() const = 0;
  virtual void Redraw() = 0;
};

class EditorGate final : public EditGate {
 public:
  EditorGate(const SoundEngine& engine, const AppState& state, ScoreRenderer& renderer,
             const ScoreView& view, Shell& shell)
      : engine_(engine), state_(state), renderer_(renderer), view_(view), shell_(shell) {}
  bool Playing() const override { return engine_.Playing(); }
  // Always while stopped; during playback only with "Edit While Playing" on and a playback
  // started with it, whose sequencer plays published copies (every change reaches it through
  // SoundEngine::PublishSongIfChanged, which the playback timer calls).
  bool MayEditNow() const override {
    return !Playing() || (engine_.PlaysCopies() && state_.IsOn(Pref::EditWhilePlaying));
  }
  // The whole score drawn into the back surface and repainted.
  void Redraw() override {
    renderer_.DrawScore();
    shell_.RepaintScore(0, 0, view_.client_width, view_.client_height);
  }

 private:
  const SoundEngine& engine_;
  const AppState& state_;
  ScoreRenderer& renderer_;
  const ScoreView& view_;
  Shell& shell_;
};

}  // namespace zym::app
