// The one dialog in which the player types: a prompt, a sunken field and
// "   OK   " and " Cancel ".
#pragma once

#include <string>
#include <string_view>

namespace vorendal {

struct ButtonTable;

constexpr int kTextEntryLength = 31;

// What closing the window does to the entry: cancels it, as for a file
// name, which then is neither saved nor opened; or keeps what was typed
// so far, as for the best player's name recorded on the way out.
enum class OnClose { Cancel, KeepText };

// Asks for a text of 1 to 31 characters in the tall dialog area
// (170,174)-(470,290), its buttons drawn into `buttons`; "" when the
// player cancels (an empty field cannot be confirmed). Takes every
// one-character key as typed. Returns with the dialog still drawn and the
// pointer visible; the caller keeps the area beneath, and hides the
// pointer again, with a SavedArea.
std::string enterText(ButtonTable& buttons, std::string_view prompt, OnClose onClose = OnClose::Cancel);

}  // namespace vorendal
