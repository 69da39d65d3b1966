// SPDX-License-Identifier: GPL-3.0-or-later
// The header of a load list: what each column holds (a quantity and its unit, the
// regime, ku, one of the program's own output columns, or a label carried through).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "quantities.h"

namespace ampelora::loadlist {

// What a header cell says its column holds.
struct Column {
  enum class Kind { Quantity, Regime, Ku, Own, Carried } kind = Kind::Carried;
  Field field = Field::P;
  int power = 0;        // of the unit in the header, for a quantity
  std::string name;     // the header's text, trimmed
  std::string problem;  // a refused unit
};

// What a header cell names, by the names and aliases a spreadsheet's header uses.
Column classify(std::string_view cell);

// True when the cell names a quantity: such a record is the header.
bool namesAQuantity(std::string_view cell);

// What the header says.
// The most columns a header may carry through (labels such as a tag and a designation,
// even empty ones between the quantities): far more than a load list has.
inline constexpr std::size_t kCarriedLimit = 256;

struct Header {
  std::vector<Column> columns;
  int regimeColumn = -1, kuColumn = -1;
  // The columns written through, in order: every output row repeats them, so no more
  // than kCarriedLimit, and a small input cannot make an output thousands of times larger.
  std::vector<int> carried;
  NameSet names = 0;  // every quantity a column holds
};

// Reads the header record; on a problem returns its text.
std::string readHeader(const CsvReader& reader, Header& header);

}  // namespace ampelora::loadlist
