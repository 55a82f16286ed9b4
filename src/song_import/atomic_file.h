#pragma once
// Writing a file so that a crash never leaves half of it: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is renamed over the target
// (then the folder itself is flushed, so the rename survives a power cut too).

#include <filesystem>
#include <string>
#include <string_view>

namespace pulserun {

// An empty text when written, else why not ("cannot write /x/catalogue.json: Permission denied").
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Copies `from` to `to` the same way; `to` must not exist yet.
std::string copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pulserun
