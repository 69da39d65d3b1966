// SPDX-License-Identifier: GPL-3.0-or-later
#include "header.h"

#include "cell_text.h"
#include "headless/headless_window.h"
#include "output_columns.h"
#include "value_text.h"

namespace ampelora::loadlist {

// Turns the header record of a load list into a description of its columns and refuses one that
// fits no configuration. classify judges one cell alone: it splits off a bracketed unit, folds the
// name and compares it with the known ones, and namesAQuantity reduces that to a yes or no.
// readHeader classifies the cells in order, gathers positions and a set of quantity bits, then
// checks the set as a whole. It returns an empty string on success; after an error text the Header
// is only partly filled.
Column classify(std::string_view cell) {
  Column column;
  const std::string_view text = trimmed(cell);
  column.name = std::string(text);
  std::string_view name = text, unit;
  if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
    // The last opening bracket of the same shape counts: "P (total) [kW]" gives the name "P
    // (total)" and the unit "kW". Without one, the whole text stays the name.
    const std::size_t open = text.rfind(text.back() == ')' ? '(' : '[');
    if (open != std::string_view::npos) {
      name = trimmed(text.substr(0, open));
      unit = trimmed(text.substr(open + 1, text.size() - open - 2));
    }
  }
  const std::string n = folded(name);
  struct Alias {
    const char* name;
    Field field;
  };
  // Names here must be written as folded() leaves them, in lower case without blanks: "Cos Φ"
  // arrives as "cosφ".
  static constexpr Alias kAliases[] = {
      {"p", Field::P},      {"q", Field::Q},         {"s", Field::S},
      {"phi", Field::PHI},  {"\u03c6", Field::PHI},  {"k", Field::K},
      {"cosphi", Field::K}, {"cos\u03c6", Field::K}, {"cos", Field::K},
      {"sin", Field::SIN},  {"sinphi", Field::SIN},  {"sin\u03c6", Field::SIN},
      {"tan", Field::TAN},  {"tanphi", Field::TAN},  {"tan\u03c6", Field::TAN},
      {"i", Field::I},      {"v", Field::V},         {"u", Field::U}};
  for (const Alias& a : kAliases) {
    if (n != a.name) continue;
    column.kind = Column::Kind::Quantity;
    column.field = a.field;
    FieldText problem;
    column.power = unitPower(a.field, unit, problem);
    // A refused unit leaves the kind at Quantity, so the cell still marks its record as the header
    // and readHeader can report the problem.
    if (!problem.ok) column.problem = unitProblem(a.field, problem);
    return column;
  }
  // With a unit these names are not recognised: "ku (%)" stays a carried label.
  if (unit.empty()) {
    if (n == "regime" || n == "r\u00e9gime") column.kind = Column::Kind::Regime;
    if (n == "ku") column.kind = Column::Kind::Ku;
  }
  // The program's own output columns, when an output file is read again.
  for (const char* own : {kStatusKey, kMessageKey})
    if (n == own) column.kind = Column::Kind::Own;
  for (const char* own : kBankKeys)
    if (n == folded(own)) column.kind = Column::Kind::Own;
  return column;
}

bool namesAQuantity(std::string_view cell) { return classify(cell).kind == Column::Kind::Quantity; }

std::string readHeader(const CsvReader& reader, Header& header) {
  std::size_t count = reader.count();
  while (count > 0 && trimmed(reader.field(count - 1)).empty()) --count;  // empty trailing
  const std::string at = "ligne " + std::to_string(reader.line());
  for (std::size_t c = 0; c < count; ++c) {
    Column column = classify(reader.field(c));
    const int index = static_cast<int>(c);
    switch (column.kind) {
      case Column::Kind::Quantity:
        if (!column.problem.empty())
          return at + ", colonne " + quoted(column.name) + " : " + column.problem;
        // Duplicates are found by field, not by spelling: "k" and "cos φ" share one bit and clash.
        if (header.names & bit(column.field))
          return at + " : colonne " + quoted(nameOf(column.field)) + " en double dans l'en-tête";
        header.names |= bit(column.field);
        break;
      case Column::Kind::Regime:
        if (header.regimeColumn >= 0) return at + " : colonne « regime » en double dans l'en-tête";
        header.regimeColumn = index;
        break;
      case Column::Kind::Ku:
        if (header.kuColumn >= 0) return at + " : colonne « ku » en double dans l'en-tête";
        header.kuColumn = index;
        break;
      case Column::Kind::Own:
        break;
      case Column::Kind::Carried:
        header.carried.push_back(index);
        break;
    }
    // Empty cells between others are stored too, so columns[i] keeps describing field i of a
    // record.
    header.columns.push_back(std::move(column));
  }
  static_assert(kCarriedLimit == 256, "the message names the limit");
  if (header.carried.size() > kCarriedLimit)
    return at + " : trop de colonnes à recopier (plus de 256)";
  // At least one configuration must be possible from the header's quantities.
  const NameSet n = header.names;
  const bool anyFactor = n & (bit(Field::PHI) | bit(Field::K) | bit(Field::SIN) | bit(Field::TAN));
  const bool anyVoltage = n & (bit(Field::V) | bit(Field::U));
  for (int c = 0; c < kConfigurationCount; ++c) {
    const KnownQuantities k = HeadlessWindow::known(c);
    // A quantity the configuration needs must have its column; extra columns do not matter. P, U
    // and tan φ satisfy one that needs p, k and v.
    if ((!k.p || (n & bit(Field::P))) && (!k.q || (n & bit(Field::Q))) &&
        (!k.s || (n & bit(Field::S))) && (!k.k || anyFactor) && (!k.i || (n & bit(Field::I))) &&
        (!k.v || anyVoltage))
      return {};
  }
  return at +
         " : les colonnes de l'en-tête ne forment aucune configuration ; ensembles acceptés (" +
         formNames() + ") :\n" + acceptedSets();
}

}  // namespace ampelora::loadlist
