// The result of an export that wrote nothing usable, shared by the export's files.
#pragma once

#include <string>

#include "audio_file/audio_export.h"

namespace zym {

inline ExportResult Failed(std::string path, std::string error) {
  ExportResult r;
  r.status = ExportStatus::kFailed;
  r.path = std::move(path);
  r.error = error.empty() ? "could not be written" : std::move(error);
  return r;
}

}  // namespace zym
