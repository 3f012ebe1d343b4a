#pragma once

class QWidget;

namespace quillnest {

struct AppContext;

// The dynamic property that holds a control's key in its window's language section.
inline constexpr char kLanguageTag[] = "tag";

// Translates one loaded window into ctx.CurrentLanguage from the language files in ctx.ProgramFolder. The
// window's objectName is its section in the file. The window caption comes from key "0", the main window
// ("MainForm") excepted, whose caption is fixed; the main window's list "ListView1" takes its column headers
// from 2 on from the section "listview_header". Both are set also when the file gives empty text, so an
// unknown language leaves them empty.
//
// Every control with a non-empty dynamic property "tag" gets the locale font (ApplyLocaleFont), and menu
// entries (actions, a menu by its menuAction()), labels and buttons take the text under their tag as their
// caption when the file gives one; otherwise they keep the caption they were built with. A widget whose
// caption changes gets the caption without its "&" markers as accessible name, and so do the buttons showing
// an action (a toolbar's), whose tip follows too. A tree widget takes the text as its first column's header.
//
// The controls are the window's objects depth first in creation order, with the actions shown in each of its
// widgets (menu bar, menus, tool bars) and their menus; other windows parented to this one translate
// themselves when they load and are left alone.
void ReadLanguage(QWidget* window, const AppContext& ctx);

} // namespace quillnest
