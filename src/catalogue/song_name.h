#pragma once
// Song names as the song list shows them: a player cannot see the spaces around a name, and
// reads "Morning Lanes" and "morning lanes" as the same song. Letters outside ASCII are compared
// as they are.

#include <string>
#include <string_view>

// `name` without the blanks around it.
std::string shownSongName(std::string_view name);

// Whether the list would show the two names alike (neither of them blank).
bool songNamesLookAlike(std::string_view first, std::string_view second);
