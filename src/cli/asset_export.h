// Layers that own built-in assets register an exporter; `export-assets DIR` runs them all.
#pragma once

#include <string>
#include <string_view>

namespace zym::cli {

struct AssetExporter {
  std::string_view what;  // e.g. "waveforms and drums"
  // Writes the files into `dir` (which exists); false with `error` set on failure.
  bool (*write)(const std::string& dir, std::string& error);
};

struct RegisterAssetExporter {
  explicit RegisterAssetExporter(AssetExporter exporter);
};

}  // namespace zym::cli
