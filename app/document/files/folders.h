#pragma once
// The application's folders inside the system's application-support and
// audio-presets folders, after the XDG base directories: the per-user
// support folder is $XDG_DATA_HOME (else ~/.local/share), the machine-wide
// one the first folder of $XDG_DATA_DIRS (else /usr/local/share); the audio
// presets folder is "audio-presets" inside either.

#include <filesystem>
#include <optional>
#include <string>

// The per-user (user) or machine-wide (local) support folder; nothing when
// it cannot be told. Never created.
enum class SvFolderDomain { user, local };
std::optional<std::filesystem::path> SvFolders_SystemSupportFolder(SvFolderDomain domain);
std::optional<std::filesystem::path> SvFolders_SystemAudioPresetsFolder(SvFolderDomain domain);

// The named folder inside the "Senvola" folder: with create, in the
// per-user domain and made when missing (with "Senvola"); without, in the
// machine-wide domain and only when it exists. Nothing for an empty name, a
// file in the folder's place, or a failure.
std::optional<std::filesystem::path> SvFolders_SupportFolder(const std::string& name, bool create);
// "Caches" of the support folder, created.
std::optional<std::filesystem::path> SvFolders_CachesFolder();
// As SvFolders_SupportFolder inside the product's folder: 0 "Senvola",
// 1 "Cantrix", 2 "Vellora"; only product 0's folders are ever created.
std::optional<std::filesystem::path> SvFolders_ProductSupportFolder(const std::string& name, bool create,
                                                                    int product);
// The named folder inside the audio presets folder; creating makes only the
// named folder, never its parent.
std::optional<std::filesystem::path> SvFolders_AudioPresetsFolder(const std::string& name, bool create);
