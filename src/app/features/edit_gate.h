// What a feature asks of the editor around a change of the song: whether it plays, whether it
// may change now, and the whole score redrawn. The editor answers from its parts (PartsGate);
// a test can answer as it likes. UI thread.
#pragma once

#include "app/features/editor_parts.h"

namespace zym::app {

class EditGate {
 public:
  virtual ~EditGate() = default;
  virtual bool Playing() const = 0;
  // See EditorParts::MayEditNow.
  virtual bool MayEditNow() const = 0;
  virtual void Redraw() = 0;
};

class PartsGate final : public EditGate {
 public:
  explicit PartsGate(EditorParts& parts) : parts_(parts) {}
  bool Playing() const override { return parts_.Playing(); }
  bool MayEditNow() const override { return parts_.MayEditNow(); }
  void Redraw() override { parts_.Redraw(); }

 private:
  EditorParts& parts_;
};

}  // namespace zym::app
