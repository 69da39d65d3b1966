// SPDX-License-Identifier: GPL-3.0-or-later
// The refusal texts of the solvers, shown in the message box exactly as written here.
#pragma once

namespace ampelora::refusal {

// Power pairs.
inline constexpr char kPAndQNonZero[] = "P et Q doivent être différents de 0 !";
inline constexpr char kSPositive[] = "S doit être positive !";
// S equal to |P| passes the test in SolvePS and gives Q = 0.
inline constexpr char kSAboveP[] = "S doit être supérieure à |P| !";
inline constexpr char kSAboveQ[] = "S doit être supérieure à |Q| !";
// The power factor, by form.
inline constexpr char kPhiWithinTurn[] = "Le déphasage doit être compris entre -360° et +360 !";
// Used by SolvePk, for 270° as well; SolveQk accepts a right angle and sets P to 0.
inline constexpr char kPhiNot90[] = "Le |déphasage| doit être différent de 90° !";
// Chosen by the sign of the cosine when P > 0, so 300° passes.
inline constexpr char kPhiRightHalf[] = "Le déphasage doit être compris entre -90° et +90° !";
inline constexpr char kPhiLeftHalf[] = "Le déphasage doit être compris entre +90° et +270° !";
// Covers 0°, 180° and -180° in SolveQk, where the sine is zero but Q is not.
inline constexpr char kPhiNotFlat[] = "Le déphasage doit être différent !";
// For Q > 0; -270° passes too, being the same direction as 90°.
inline constexpr char kPhiUpperHalf[] = "Le déphasage doit être compris entre 0 et +180° !";
inline constexpr char kPhiLowerHalf[] = "Le déphasage doit être compris entre -180° et 0° !";
// SolvePk accepts |k| = 1, while SolveQk refuses it, since no reactive power would remain.
inline constexpr char kKBelow1[] = "|k| doit être inférieur à 1 !";
inline constexpr char kKPositive[] = "k doit être positif !";
inline constexpr char kKNegative[] = "k doit être négatif !";
// Here the limit is reversed: SolvePk refuses a sine of exactly 1 or -1, while SolveQk takes it as
// a right angle.
inline constexpr char kSinWithin1[] = "Le sinus doit être compris entre -1 et +1 !";
inline constexpr char kSinNonZero[] = "Le sinus doit être différent de 0 !";
inline constexpr char kSinPositive[] = "Le sinus doit être positif !";
inline constexpr char kSinNegative[] = "Le sinus doit être négatif !";
// SolveQk divides Q by the tangent.
inline constexpr char kTanNonZero[] = "La tangente doit être différente de 0 !";
inline constexpr char kPNonZero[] = "P doit être différente de 0 W !";
inline constexpr char kQNonZero[] = "Q doit être différente de 0 var !";
// Current and voltage.
inline constexpr char kVoltagePositive[] = "La tension efficace doit être positive !";
inline constexpr char kCurrentPositive[] = "Le courant efficace doit être positif !";

}  // namespace ampelora::refusal
