// The mapping between the save record and the binary-formatter object graph: which classes, which
// members with which types, and which library name the file carries.
#pragma once

#include "platform/nrbf/Reader.h"
#include "shell/GameData.h"

#include <string>
#include <string_view>

class GameDataNrbf {
 public:
  // The declaring module written into the file's library record. A reader of another runtime
  // resolves the record classes through it, so a peer must declare them in a module of this name.
  static constexpr std::string_view kLibraryName =
      "BurgerCorner, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  // Bounds for save files: far above any real save (about 1.5 KB), far below what would hurt.
  static const engine::nrbf::ReadLimits& Limits();

  enum class DecodeResult {
    Ok,
    NotGameData,  // a well-formed stream whose root object is not a GameData
    Rejected,     // not a well-formed stream, or a GameData that does not fit the record
  };

  // The whole file for `data`, as the platform's binary formatter writes it.
  static std::string Encode(const GameData& data);

  // Reads a whole file. Any library name is accepted; classes are matched by name and members by
  // name, extra members are ignored and missing or mistyped ones reject the file. On anything but
  // Ok, `problem` holds a one-line reason and `data` is unspecified.
  static DecodeResult Decode(std::string_view bytes, GameData& data, std::string& problem);

  // The same two, always through the general object graph. Encode and Decode above write and read
  // the record directly and hand anything they do not expect byte for byte to these; the output
  // is identical either way. Kept public for the tests and the benchmark.
  static std::string EncodeThroughGraph(const GameData& data);
  static DecodeResult DecodeThroughGraph(std::string_view bytes, GameData& data, std::string& problem);
};
