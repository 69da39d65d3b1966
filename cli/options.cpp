// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <algorithm>

#include "engine/numtext.h"

namespace ampelora::cli {
namespace {

// A number of an option, with either decimal separator.
std::optional<double> optionNumber(std::string_view text) {
  std::string t(text);
  std::replace(t.begin(), t.end(), ',', '.');
  const ReadResult r = readNumber(t, '.');
  if (r.status != ReadStatus::Ok || t.find_first_not_of(' ') == std::string::npos)
    return std::nullopt;
  return r.value;
}

}  // namespace

std::string usage() {
  return "Usage : ampelora-calc [--mono|--tri] [--json] [--target-k K [--f 50|60]] "
         "NOM=VALEUR...\n"
         "        ampelora-calc [--mono|--tri] [--target-k K [--f 50|60]] --csv FICHIER\n"
         "\n"
         "Calcule les puissances d'une charge comme la fenêtre d'Ampelora.\n"
         "NOM parmi " +
         allNames() +
         " ; les noms donnés choisissent la configuration\n"
         "(le facteur de puissance sous une seule de ses quatre formes, la tension en V ou U).\n"
         "VALEUR avec « . » ou « , », un préfixe (G M k m u µ) et l'unité : 15kW, 0,4kV,\n"
         "9.3kvar, 17.6kVA, 25A, 36.87deg ou 36.87°.\n"
         "\n"
         "  --mono, --tri     régime monophasé ou triphasé (triphasé par défaut)\n"
         "  --json            un objet JSON, en unités SI, au lieu du texte\n"
         "  --csv FICHIER     un calcul par ligne d'un fichier CSV (« - » : entrée standard)\n"
         "  --target-k K      batterie de condensateurs pour atteindre k = K (0 < K <= 1)\n"
         "  --f 50|60         fréquence du réseau en Hz (50 par défaut)\n"
         "  --help, --version\n"
         "\n"
         "Sortie : 0 calcul fait, 1 refus ou erreur de calcul, 2 erreur d'utilisation.\n";
}

ParsedArguments parseArguments(std::span<char* const> arguments) {
  ParsedArguments parsed;
  Options& o = parsed.options;
  std::string& error = parsed.error;
  bool csv = false;
  std::optional<double> frequency;
  NameSet names = 0;

  for (std::size_t a = 0; a < arguments.size() && error.empty(); ++a) {
    std::string_view arg = arguments[a];
    // "--option=value" is "--option value".
    std::optional<std::string_view> attached;
    if (arg.starts_with("--")) {
      if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
        attached = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    const auto optionValue = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (a + 1 < arguments.size()) return std::string_view(arguments[++a]);
      error = "l'option " + std::string(arg) + " attend une valeur";
      return std::nullopt;
    };

    if (arg == "--help" || arg == "-h") {
      o.mode = Options::Mode::Help;
      return parsed;
    } else if (arg == "--version") {
      o.mode = Options::Mode::Version;
      return parsed;
    } else if (arg == "--mono") {
      o.singlePhase = true;
    } else if (arg == "--tri") {
      o.singlePhase = false;
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--csv") {
      if (const auto v = optionValue()) {
        csv = true;
        o.csvPath = std::string(*v);
      }
    } else if (arg == "--target-k") {
      if (const auto v = optionValue()) {
        const std::optional<double> k = optionNumber(*v);
        if (!k || !(*k > 0 && *k <= 1))
          error = "--target-k attend un facteur de puissance 0 < K <= 1, pas « " + std::string(*v) +
                  " »";
        else
          o.correction = CorrectionTarget{*k, 50};
      }
    } else if (arg == "--f") {
      if (const auto v = optionValue()) {
        frequency = optionNumber(*v);
        if (frequency != 50.0 && frequency != 60.0)
          error = "--f attend 50 ou 60 (Hz), pas « " + std::string(*v) + " »";
      }
    } else if (arg.starts_with("-") && arg.find('=') == std::string_view::npos) {
      error = "option inconnue : " + std::string(arg);
    } else {
      const std::size_t eq = arg.find('=');
      if (eq == std::string_view::npos) {
        error = "argument « " + std::string(arg) + " » : NOM=VALEUR attendu";
        break;
      }
      const std::string_view name = arg.substr(0, eq);
      const std::optional<Field> f = fieldNamed(name);
      if (!f) {
        error = "argument « " + std::string(arg) + " » : " + std::string(name) +
                " n'est pas une grandeur (" + allNames() + ")";
      } else if (names & bit(*f)) {
        error = "argument « " + std::string(arg) + " » : " + std::string(name) + " donné deux fois";
      } else {
        names |= bit(*f);
        o.values.push_back({*f, arg.substr(eq + 1)});
      }
    }
  }
  if (!error.empty()) return parsed;

  if (frequency) {
    if (!o.correction) {
      error = "--f ne sert qu'avec --target-k";
      return parsed;
    }
    o.correction->frequency = *frequency;
  }
  if (csv) {
    if (!o.values.empty())
      error = "--csv ne prend pas d'arguments NOM=VALEUR";
    else if (o.json)
      error = "--json ne sert pas avec --csv";
    o.mode = Options::Mode::Batch;
    return parsed;
  }
  if (o.values.empty()) {
    error = "aucune grandeur donnée (NOM=VALEUR...)";
    return parsed;
  }
  const std::optional<Selection> selection = select(names);
  if (!selection) {
    error = "ces grandeurs ne forment aucune configuration ; ensembles acceptés (" + formNames() +
            ") :\n" + acceptedSets();
    if (!error.empty() && error.back() == '\n') error.pop_back();
    return parsed;
  }
  if (o.singlePhase && (names & bit(Field::U))) {
    error = "U n'existe pas en monophasé : donner V";
    return parsed;
  }
  o.selection = *selection;
  return parsed;
}

}  // namespace ampelora::cli
