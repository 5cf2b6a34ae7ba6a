#pragma once
// Text and byte assets by resource path. A path is looked up in two roots, in this order, and the
// first root that holds it wins: Application::assetsPath(), the committed assets, then
// Application::generatedAssetsPath(), what the build makes from them (the serialised shipped cache).
// A path resolves wholly within one root. It names its file with or without the extension
// ("Configs/Localisation/Localisation_en" finds "Configs/Localisation/Localisation_en.json"). Each
// component is matched exactly first, then ignoring ASCII case; among several files with the same
// name but another extension the first by name wins. Paths never leave their root: absolute paths and
// ".." components find nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Resources {

// The file a resource path names, if any.
std::optional<std::filesystem::path> Resolve(std::string_view path);

// The file's text, a leading UTF-8 byte-order mark dropped.
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);

// Nothing is cached, so there is nothing to unload; kept for the callers that ask.
void UnloadUnusedAssets();

}  // namespace Engine::Resources
