// SPDX-License-Identifier: GPL-3.0-or-later
// The forms in which the power factor and the voltage are typed: each radio button and
// the field it makes the typed one.
#pragma once

#include <array>

#include "window/window.h"

namespace ampelora {

struct InputForm {
  Radio radio;
  Field field;
};

// The power factor: the angle, its cosine (k), its sine or its tangent.
inline constexpr std::array<InputForm, 4> kFactorForms{{
    {Radio::PHI, Field::PHI},
    {Radio::COS, Field::K},
    {Radio::SIN, Field::SIN},
    {Radio::TAN, Field::TAN},
}};

// The voltage: single (V) or line-to-line (U).
inline constexpr std::array<InputForm, 2> kVoltageForms{{
    {Radio::V, Field::V},
    {Radio::U, Field::U},
}};

// Whether the button is one of the power-factor group's; the others are the voltage's.
constexpr bool isFactorForm(Radio r) {
  for (const InputForm& form : kFactorForms)
    if (form.radio == r) return true;
  return false;
}

// The field a button makes the typed one.
constexpr Field typedField(Radio r) {
  for (const InputForm& form : kFactorForms)
    if (form.radio == r) return form.field;
  for (const InputForm& form : kVoltageForms)
    if (form.radio == r) return form.field;
  return Field::PHI;  // not reached: every button is a form
}

}  // namespace ampelora
