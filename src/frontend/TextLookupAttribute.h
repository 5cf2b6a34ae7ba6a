#pragma once
// Marks a field as a localisation key for the editor's key picker: which keys it offers and whether
// it groups them by section.
#include <string>
#include <utility>

namespace UI {

struct TextLookupAttribute {
  TextLookupAttribute(std::string filter, bool useSubmenus) : filter(std::move(filter)), useSubmenus(useSubmenus) {}

  std::string filter;
  bool useSubmenus;
};

}  // namespace UI
