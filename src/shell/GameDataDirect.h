// Used only by the save codec: the save record written and read straight between bytes and the
// record, with no object graph in between. GameDataNrbf uses it first and falls back to the
// general reader for anything the direct reader does not expect.
#pragma once

#include <string>
#include <string_view>

#include "shell/GameData.h"

namespace gamedata_detail {

// The bytes the formatter would write for `data`.
std::string WriteDirect(const GameData& data);
// Reads `bytes` when they are exactly in the shape WriteDirect makes (and small); false otherwise,
// leaving `data` partly filled for the general reader to overwrite.
bool ReadDirect(std::string_view bytes, GameData& data);

}  // namespace gamedata_detail
