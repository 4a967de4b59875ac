#pragma once
// The installation's two voice-mail prompts (msgfiles rows 181 and 184).
#include "store/database.h"
#include <QString>

namespace store {

inline constexpr int opening_prompt_id = 181;
inline constexpr int closing_prompt_id = 184;

// A prompt's text, Null when its row is missing or holds none.
QVariant read_prompt(Database& db, int id);
// Stores both prompts: an existing row gets the new text, a missing one is added with its id.
// Both or neither are stored; inside a caller's transaction they are part of it. Nothing is
// refused: the callers check the texts.
void write_prompts(Database& db, const QString& opening, const QString& closing);
// Stores one prompt the same way.
void write_prompt(Database& db, int id, const QString& text);

} // namespace store
