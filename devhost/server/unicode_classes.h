#pragma once

/// Whether the character is a combining mark (general category Mn or Me): drawn on the character before it, and
/// on nothing when there is none.
bool isCombiningMark(char32_t code);

/// Whether the character is a format character (general category Cf): it draws nothing, and may change how or in
/// which order its neighbours are drawn (the bidirectional controls, U+202E and the like).
bool isFormatCharacter(char32_t code);
