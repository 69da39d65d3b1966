// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <algorithm>
#include <cmath>

#include "loadlist/option_values.h"

namespace ampelora::cli {
namespace {

// Turns the command line into an Options value or a single French error message, and holds the
// help text. parseArguments walks the arguments once, collecting values and a set of the
// quantities named; checks that involve several options wait until the walk is over, so --f may
// come before --target-k. A single calculation then gets its Selection from select(), while a
// batch returns before that step. batchOptions repacks the parsed Options into the form runBatch
// takes.
std::string shown(std::string_view text) { return shownArgument(text); }

}  // namespace

std::string usage() {
  return "Usage : ampelora-calc [--mono|--tri] [--json] [--target-k K [OPTIONS DE BATTERIE]] "
         "NOM=VALEUR...\n"
         "        ampelora-calc [--mono|--tri] [--json] [--total [--ks K]] [--target-k K\n"
         "                      [OPTIONS DE BATTERIE]] --csv FICHIER\n"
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
         "  --json            un objet JSON, en unités SI, au lieu du texte ; avec --csv,\n"
         "                    un objet par ligne (JSON Lines)\n"
         "  --csv FICHIER     un calcul par ligne d'un fichier CSV (« - » : entrée standard)\n"
         "  --units eng|si    P, Q, S en kW, kvar, kVA et capacités en µF (eng) ou unités\n"
         "                    SI (si, par défaut)\n"
         "  --total           après les lignes, le total de l'installation (ΣP, ΣQ des lignes\n"
         "                    ok, chacune fois sa colonne ku, puis S, k et I)\n"
         "  --ks K            facteur de simultanéité du total (0 < K <= 1, 1 par défaut)\n"
         "  --target-k K      batterie de condensateurs pour atteindre k = K (0 < K <= 1)\n"
         "OPTIONS DE BATTERIE :\n"
         "  --f, --frequency F  fréquence du réseau en Hz (> 0 ; 50 par défaut)\n"
         "  --step Q          batterie achetée par gradins de Q (5kvar) : arrondie au-dessus\n"
         "  --rated-voltage U tension assignée des condensateurs (440V) : puissance assignée\n"
         "                    Qn = Qc (Un/U)²\n"
         "  --help, --version\n"
         "\n"
         "En-tête du fichier : une colonne par grandeur connue, son nom suivi ou non de\n"
         "l'unité entre parenthèses ou crochets (P (kW) ; Q [kvar] ; U (kV) ; cos phi ;\n"
         "φ (°)), en option les colonnes regime (mono/tri) et ku ; les autres colonnes\n"
         "(repère, désignation) sont recopiées. Chaque ligne prend la configuration de ses\n"
         "cellules non vides. Les lignes de titre au-dessus de l'en-tête sont sautées.\n"
         "\n"
         "Sortie : 0 calcul fait, 1 refus ou erreur de calcul, 2 erreur d'utilisation.\n";
}

// The error string is both a result and the loop's stop signal: the first message written ends the
// walk. On an error the options may be half filled, with the mode still Single or already Batch,
// so a caller has to test error before using them.
ParsedArguments parseArguments(std::span<char* const> arguments) {
  ParsedArguments parsed;
  Options& o = parsed.options;
  std::string& error = parsed.error;
  // Kept apart from csvPath because "--csv=" gives an empty path and still selects a batch.
  bool csv = false;
  // Optional, so that an option given with its default value still counts as given: "--ks 1"
  // without --total is refused below.
  std::optional<double> frequency, step, rated, ks;
  NameSet names = 0;

  for (std::size_t a = 0; a < arguments.size() && error.empty(); ++a) {
    std::string_view arg = arguments[a];
    // "--option=value" is "--option value".
    std::optional<std::string_view> attached;
    // Only "--" arguments are split here. "P=15kW" keeps its '=' for the NOM=VALEUR branch, and
    // "--step=5kvar" becomes arg "--step" with "5kvar" attached.
    if (arg.starts_with("--")) {
      if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
        attached = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Without an attached value this advances the loop index and takes the next argument whatever
    // it starts with, which is how "--csv -" gets its "-". Call it at most once per option, or a
    // second argument is swallowed.
    const auto optionValue = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      if (a + 1 < arguments.size()) return std::string_view(arguments[++a]);
      error = "l'option " + std::string(arg) + " attend une valeur";
      return std::nullopt;
    };

    // An option's value as read, or its message as the error.
    const auto take = [&](OptionValue read, std::optional<double>& into) {
      error = std::move(read.error);
      into = read.value;
    };

    // For options without a value: "--json=1" sets the error and returns false, so the caller
    // leaves the option unset.
    const auto flag = [&]() {
      if (attached) error = "l'option " + std::string(arg) + " ne prend pas de valeur";
      return !attached;
    };

    // Help and version return at once, so later arguments and the combined checks are skipped; an
    // earlier error would already have ended the loop.
    if ((arg == "--help" || arg == "-h") && !attached) {
      o.mode = Options::Mode::Help;
      return parsed;
    } else if (arg == "--version" && !attached) {
      o.mode = Options::Mode::Version;
      return parsed;
    } else if (arg == "--help" || arg == "--version") {
      // Reached only with an attached value, as in "--help=x", so this call is made just for its
      // error message.
      flag();
    } else if (arg == "--mono") {
      if (flag()) o.singlePhase = true;
    } else if (arg == "--tri") {
      if (flag()) o.singlePhase = false;
    } else if (arg == "--json") {
      if (flag()) o.json = true;
    } else if (arg == "--units") {
      if (const auto v = optionValue()) {
        const UnitsValue u = units(*v);
        error = u.error;
        o.engineering = u.engineering;
      }
    } else if (arg == "--total") {
      if (flag()) o.total = true;
    } else if (arg == "--ks") {
      if (const auto v = optionValue()) take(simultaneityFactor(*v), ks);
    } else if (arg == "--step") {
      if (const auto v = optionValue()) take(loadlist::step(*v), step);
    } else if (arg == "--rated-voltage") {
      if (const auto v = optionValue()) take(ratedVoltage(*v), rated);
    } else if (arg == "--csv") {
      if (const auto v = optionValue()) {
        csv = true;
        o.csvPath = std::string(*v);
      }
    } else if (arg == "--target-k") {
      std::optional<double> k;
      if (const auto v = optionValue()) take(targetFactor(*v), k);
      // 50 Hz stands until the walk ends, when a given --f replaces it. Writing the frequency here
      // instead would make the result depend on the order of the options.
      if (k) o.correction = CorrectionTarget{*k, 50};
    } else if (arg == "--f" || arg == "--frequency") {
      if (const auto v = optionValue()) take(loadlist::frequency(arg, *v), frequency);
    } else if (arg.starts_with("-") && arg.find('=') == std::string_view::npos) {
      error = "option inconnue : " + shown(arg);
    } else {
      const std::size_t eq = arg.find('=');
      if (eq == std::string_view::npos) {
        error = "argument « " + shown(arg) + " » : NOM=VALEUR attendu";
        break;
      }
      const std::string_view name = arg.substr(0, eq);
      const std::optional<Field> f = fieldNamed(name);
      if (!f) {
        error = "argument « " + shown(arg) + " » : " + shown(name) + " n'est pas une grandeur (" +
                allNames() + ")";
      } else if (names & bit(*f)) {
        // A repeated quantity is an error, unlike a repeated option, where the last one wins:
        // "--mono --tri" ends up three-phase.
        error = "argument « " + shown(arg) + " » : " + shown(name) + " donné deux fois";
      } else {
        names |= bit(*f);
        // The text is a view into the argument strings, which must outlive the Options. The split
        // is at the first '=', so "P=" is stored with an empty text.
        o.values.push_back({*f, arg.substr(eq + 1)});
      }
    }
  }
  if (!error.empty()) return parsed;

  for (const auto& [given, name] :
       {std::pair{frequency.has_value(), "--f"}, std::pair{step.has_value(), "--step"},
        std::pair{rated.has_value(), "--rated-voltage"}}) {
    // The bank's settings mean nothing without a target, so they are refused rather than silently
    // ignored.
    if (given && !o.correction) {
      error = std::string(name) + " ne sert qu'avec --target-k";
      return parsed;
    }
  }
  if (o.correction) {
    if (frequency) o.correction->frequency = *frequency;
    o.purchase = {step, rated};
  }
  if (ks && !o.total) {
    error = "--ks ne sert qu'avec --total";
    return parsed;
  }
  if (ks) o.ks = *ks;
  if (o.total && !csv) {
    error = "--total ne sert qu'avec --csv";
    return parsed;
  }
  // A batch returns before select(), since no quantities are named on its command line.
  if (csv) {
    if (!o.values.empty()) error = "--csv ne prend pas d'arguments NOM=VALEUR";
    o.mode = Options::Mode::Batch;
    return parsed;
  }
  if (o.values.empty()) {
    error = "aucune grandeur donnée (NOM=VALEUR...)";
    return parsed;
  }
  // Names alone decide the configuration; the value texts have not been read as numbers at this
  // point.
  const std::optional<Selection> selection = select(names);
  if (!selection) {
    error = "ces grandeurs ne forment aucune configuration ; ensembles acceptés (" + formNames() +
            ") :\n" + acceptedSets();
    // acceptedSets() ends each line with a newline, and the caller adds its own after the message.
    if (!error.empty() && error.back() == '\n') error.pop_back();
    return parsed;
  }
  // Tested after the walk so that "U=400V --mono" is refused just like "--mono U=400V".
  if (o.singlePhase && (names & bit(Field::U))) {
    error = "U n'existe pas en monophasé : donner V";
    return parsed;
  }
  o.selection = *selection;
  return parsed;
}

// Copies the settings only; values and selection belong to a single calculation and stay behind.
BatchOptions batchOptions(const Options& options, char localeSeparator) {
  BatchOptions batch;
  batch.singlePhase = options.singlePhase;
  batch.correction = options.correction;
  batch.purchase = options.purchase;
  batch.localeSeparator = localeSeparator;
  batch.total = options.total;
  batch.ks = options.ks;
  batch.name = options.csvPath;
  batch.json = options.json;
  batch.engineering = options.engineering;
  return batch;
}

}  // namespace ampelora::cli
