// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration.h"

#include "colours.h"

namespace ampelora {

// clang-format off
const std::array<Configuration, kConfigurationCount> kConfigurations{{
  //                                              P      Q      S      k      I      V
  {Item::PQ1,  "(P , Q)  ->  (S , k)",     true,  true,  false, false, false, false},
  {Item::PS1,  "(P , S)  ->  (Q , k)",     true,  false, true,  false, false, false},
  {Item::Pk1,  "(P, k)  ->  (Q , S)",      true,  false, false, true,  false, false},
  {Item::QS1,  "(Q , S)  ->  (P , k)",     false, true,  true,  false, false, false},
  {Item::Qk1,  "(Q , k)  ->  (P , S)",     false, true,  false, true,  false, false},
  {Item::Sk1,  "(S , k)  ->  (P , Q)",     false, false, true,  true,  false, false},
  {Item::PQI1, "(P, Q , I)  -> (S, k, V)", true,  true,  false, false, true,  false},
  {Item::PSI1, "(P, S, I) -> (Q, k, V)",   true,  false, true,  false, true,  false},
  {Item::PkI1, "(P, k, I) -> (Q, S, V)",   true,  false, false, true,  true,  false},
  {Item::QSI1, "(Q, S, I) -> (P, k, V)",   false, true,  true,  false, true,  false},
  {Item::QkI1, "(Q, k, I) -> (P, S, V)",   false, true,  false, true,  true,  false},
  {Item::SkI1, "(S, k ,I) -> (P, Q, V)",   false, false, true,  true,  true,  false},
  {Item::PQV1, "(P, Q, V) -> (S, k, I)",   true,  true,  false, false, false, true},
  {Item::PSV1, "(P, S, V) -> (Q, k, I)",   true,  false, true,  false, false, true},
  {Item::PkV1, "(P, k, V) -> (Q, S, I)",   true,  false, false, true,  false, true},
  {Item::QSV1, "(Q, S, V) -> (P, k , I)",  false, true,  true,  false, false, true},
  {Item::QkI2, "(Q, k, V) -> (P, S , I)",  false, true,  false, true,  false, true},
  {Item::SkV1, "(S, k, V) -> (P, Q, I)",   false, false, true,  true,  false, true},
  {Item::IVP1, "(I, V, P) -> (Q, S, k)",   true,  false, false, false, true,  true},
  {Item::IVQ1, "(I, V, Q) -> (P, S, k)",   false, true,  false, false, true,  true},
  {Item::IVk1, "(I, V, k) -> (P, Q, S)",   false, false, false, true,  true,  true},
}};
// clang-format on

void configure(Window& w, int position) {
  const Configuration& row = kConfigurations.at(position);

  for (Group g : {Group::P, Group::Q, Group::S, Group::PHI, Group::I, Group::V})
    w.setEnabled(g, false);

  for (Field f : {Field::P, Field::Q, Field::S, Field::I}) setOutputColours(w, f);
  w.setEnabled(Field::I, false);

  if (!row.v) {
    setOutputColours(w, Field::U);
    setOutputColours(w, Field::V);
  }

  constexpr Field kFactorFields[] = {Field::PHI, Field::K, Field::SIN, Field::TAN};
  constexpr Radio kFactorRadios[] = {Radio::PHI, Radio::COS, Radio::SIN, Radio::TAN};
  for (Field f : kFactorFields) setOutputColours(w, f);

  if (row.k) {
    for (int m = 0; m < 4; ++m) {
      if (!w.checked(kFactorRadios[m])) continue;
      for (int f = 0; f < 4; ++f) {
        if (f == m)
          setInputColours(w, kFactorFields[f]);
        else
          setOutputColours(w, kFactorFields[f]);
      }
    }
  }

  if (row.v) {
    if (w.checked(Radio::V)) {
      setOutputColours(w, Field::U);
      setInputColours(w, Field::V);
    }
    if (w.checked(Radio::U)) {
      setOutputColours(w, Field::V);
      setInputColours(w, Field::U);
    }
  }

  for (int p = 0; p < kConfigurationCount; ++p) w.setChecked(w.configurationItem(p), false);
  w.setChecked(w.configurationItem(position), true);

  if (row.p) setInputColours(w, Field::P);
  if (row.q) setInputColours(w, Field::Q);
  if (row.s) setInputColours(w, Field::S);
  if (row.i) {
    setInputColours(w, Field::I);
    w.setEnabled(Field::I, true);
  }

  if (row.p) w.setEnabled(Group::P, true);
  if (row.q) w.setEnabled(Group::Q, true);
  if (row.s) w.setEnabled(Group::S, true);
  if (row.k) w.setEnabled(Group::PHI, true);
  if (row.i) w.setEnabled(Group::I, true);
  if (row.v) w.setEnabled(Group::V, true);

  for (Field f : kEmptyingOrder) w.setText(f, "");
}

}  // namespace ampelora
