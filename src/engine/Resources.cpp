/*
 * Finds asset files by resource path and reads them whole. Resolve splits the path into components
 * and tries each root in turn; ResolveIn walks the folders one component at a time and leaves the
 * last one to FindFile. LoadText and LoadBytes both go through ReadWhole, which returns nothing
 * quietly when no file matches but logs a warning when a file was found and could not be read.
 * Nothing is kept between calls, so each load searches the disk again.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <cstdio>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Engine::Resources {
namespace {

namespace fs = std::filesystem;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name without its last extension; the whole name when it has none.
std::string_view Stem(std::string_view name) {
  // A leading dot does not start an extension: ".cfg" stays whole, while "a.b.json" gives "a.b".
  const size_t dot = name.rfind('.');
  return (dot == std::string_view::npos || dot == 0) ? name : name.substr(0, dot);
}

// Directory iteration has no set order, so sorting makes the pick among several matches
// repeatable. A folder that cannot be opened gives an empty list, since errors go to ec instead of
// being thrown.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

std::optional<fs::path> FindFolder(const fs::path& parent, std::string_view name) {
  std::error_code ec;
  if (fs::is_directory(parent / name, ec)) return parent / name;
  for (const auto& entry : SortedEntries(parent)) {
    if (entry.is_directory(ec) && EqualsIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

std::optional<fs::path> FindFile(const fs::path& parent, std::string_view name) {
  std::error_code ec;
  if (fs::is_regular_file(parent / name, ec)) return parent / name;
  std::vector<fs::path> files;
  for (const auto& entry : SortedEntries(parent)) {
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  // Exact case before any case-insensitive match; the full name before the name without extension.
  const auto match = [&](auto&& test) -> std::optional<fs::path> {
    for (const auto& file : files) {
      if (test(file.filename().string())) return file;
    }
    return std::nullopt;
  };
  // The files are sorted, so each pass returns the first match by name. Asked for "Data" among
  // "Data.json" and "data", this pass takes "Data.json" before the next could take "data".
  if (auto found = match([&](const std::string& f) { return Stem(f) == name; })) return found;
  if (auto found = match([&](const std::string& f) { return EqualsIgnoringCase(f, name); })) return found;
  return match([&](const std::string& f) { return EqualsIgnoringCase(Stem(f), name); });
}

std::optional<fs::path> ResolveIn(const std::string& root, const std::vector<std::string_view>& parts) {
  if (root.empty()) return std::nullopt;
  fs::path folder = root;
  // Stops before the last component, which names the file. parts must not be empty, as back() is
  // read below; Resolve checks that.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    auto next = FindFolder(folder, parts[i]);
    // The first matching folder is final: a dead end further down does not send the search back to
    // a sibling that differs only in case.
    if (!next) return std::nullopt;
    folder = std::move(*next);
  }
  return FindFile(folder, parts.back());
}

std::optional<std::string> ReadWhole(std::string_view path) {
  const auto file = Resolve(path);
  if (!file) return std::nullopt;
  auto bytes = Files::ReadAll(*file);
  if (!bytes) Log::Warning("Resources: cannot read " + file->string());
  return bytes;
}

}  // namespace

std::optional<fs::path> Resolve(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::nullopt;
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Refuses the whole path, even where the result would still lie inside the root. Empty and "."
    // components are merely skipped, so "a/./b//c" becomes a, b, c.
    if (part == "..") return std::nullopt;
    if (part.empty() || part == ".") continue;
    parts.push_back(part);
  }
  if (parts.empty()) return std::nullopt;

  for (const std::string& root : {Application::assetsPath(), Application::generatedAssetsPath()}) {
    if (auto found = ResolveIn(root, parts)) return found;
  }
  return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
  auto text = ReadWhole(path);
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
  auto bytes = ReadWhole(path);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

void UnloadUnusedAssets() {}

}  // namespace Engine::Resources
