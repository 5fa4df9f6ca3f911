#pragma once

#include <string>

namespace devhost {

/// A player's name as the game allows one, checked once for every front end; throws ActionError (BadValue) that
/// says which rule the name breaks. Bedrock players are named by their Xbox gamertag: 1 to 16 characters (a
/// 12-character name and a suffix of up to 4 digits, or a classic gamertag of up to 15), ASCII letters and digits,
/// letters of other scripts, and single spaces between words. Non-ASCII characters are taken as letters, except
/// blanks other than the space, characters that draw nothing (format characters such as the controls of the
/// writing direction, the Hangul fillers, U+2800) and a combining mark with no letter before it; "§" is kept, as
/// the game keeps its codes in names, but only with a character after it. Spaces and marks are checked as the name
/// is drawn, without its codes ("§c Bob" draws " Bob").
void checkPlayerName(const std::string &name);

/// What a person sees of a name, so that two names a person could take for each other have the same: the name as
/// drawn (without its "§" codes), in compatibility form (NFKC: full-width letters as ASCII ones), as the skeleton of
/// Unicode's confusables (UTS #39: the Cyrillic "Ѕ" as "S") and case folded. A dev host built without ICU has the
/// name as drawn, in ASCII lowercase.
std::string lookAlikeKey(const std::string &name);

}  // namespace devhost
