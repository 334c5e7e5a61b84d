// zymbala-cli export-assets DIR: writes the built-in assets as files, to start a theme from.
#include <filesystem>
#include <iostream>
#include <vector>

#include "cli/asset_export.h"
#include "cli/command.h"

namespace zym::cli {

namespace {

// Collects asset exporters in a list while static objects are initialised, then walks that list
// when the command runs and hands each exporter the same folder. The list is a function-local
// static, so it exists by the first registration, whichever source file is initialised first. The
// run stops at the first exporter that fails, and files already written stay.
std::vector<AssetExporter>& Exporters() {
  static std::vector<AssetExporter> exporters;
  return exporters;
}

int RunExportAssets(std::span<const std::string> args) {
  if (args.size() != 1) return UsageError("export-assets", "expects one folder");
  std::error_code ec;
  std::filesystem::create_directories(args[0], ec);
  // A folder that already exists is no error, while is_directory turns away a path naming
  // something else.
  if (ec || !std::filesystem::is_directory(args[0])) {
    std::cerr << "zymbala-cli: " << args[0] << ": cannot create the folder\n";
    return kBadInput;
  }
  if (Exporters().empty()) {
    std::cerr << "zymbala-cli: this build has no built-in assets to export\n";
    return kBadInput;
  }
  for (const AssetExporter& e : Exporters()) {
    std::string error;
    if (!e.write(args[0], error)) {
      std::cerr << "zymbala-cli: writing " << e.what << ": " << error << "\n";
      return kBadInput;
    }
  }
  return kOk;
}

const RegisterCommand kExportAssets({"export-assets", "DIR",
                                     "write the built-in waveforms, drums, clicks and pictures",
                                     RunExportAssets});

}  // namespace

RegisterAssetExporter::RegisterAssetExporter(AssetExporter exporter) {
  Exporters().push_back(exporter);
}

}  // namespace zym::cli
