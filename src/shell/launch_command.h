#pragma once

// Reading launch strings: the tests the router makes on them and the arguments its
// commands take. No window needed.

#include <optional>
#include <string>

namespace pv {

// Commands that take an argument work on a copy of this many characters (the
// terminator included); a longer launch string gives them no argument.
inline constexpr std::size_t kLaunchArgumentCapacity = 260;

// Plain, case-sensitive substring test; a null command contains nothing.
bool LaunchContains(const wchar_t* command, const wchar_t* text);
// The command begins with the text, compared over the text's whole length.
bool LaunchBeginsWith(const wchar_t* command, const wchar_t* text);
// "NULL", the empty text and null all mean that there is nothing to do.
bool IsEmptyLaunch(const wchar_t* command);

// The command with every occurrence of the prefix removed ("Pavolet.panel:Init" gives
// "Init"). Nothing when the command does not fit the working copy.
std::optional<std::wstring> LaunchArgument(const wchar_t* command, const wchar_t* prefix);

// The chest name of "Pavolet.MC.Chest:<name>": the command must begin with that prefix;
// the name is the text after the colon up to the first white space, leading white space
// skipped. Nothing when no name can be read or it is longer than 259 characters.
std::optional<std::wstring> ChestNameOf(const wchar_t* command);

// Where "Pavolet.emitter:" opens its emitter, for the calling window's height and the
// cursor: a box of min(h, 360) + 60 by h + 60 whose corner is the cursor less (h + 60) / 2.
struct EmitterBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
EmitterBox EmitterBoxFor(int cursorX, int cursorY, int windowHeight);

}  // namespace pv
