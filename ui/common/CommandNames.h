#pragma once

namespace quillnest {

// Commands that have no menu entry but are run by name like the menu's: from a toolbar button or a key.
inline constexpr const char* kFindInItemsCommand = "findInItems";
inline constexpr const char* kFindInCategoriesCommand = "findInCategories";
inline constexpr const char* kStartCategoryRenameCommand = "startCategoryRename";

} // namespace quillnest
