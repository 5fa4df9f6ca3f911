#pragma once

#include <string>

/// A player's name as the game allows one, checked once for every front end; throws ActionError (BadValue) that
/// says which rule the name breaks. Bedrock players are named by their Xbox gamertag: 1 to 16 characters (a
/// 12-character name and a suffix of up to 4 digits, or a classic gamertag of up to 15), ASCII letters and digits,
/// letters of other scripts, and single spaces between words. Non-ASCII characters are taken as letters, except
/// blanks other than the space and characters that draw nothing; "§" is kept, as the game keeps its codes in names.
void checkPlayerName(const std::string &name);
