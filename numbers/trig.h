// SPDX-License-Identifier: GPL-3.0-or-later
// The trigonometric functions of the calculations, on radians, correctly rounded to
// double. The C library's differ from one library to another by an ulp now and then
// (and glibc's even from one processor to another, by its FMA variants), which the
// 8-digit texts show where a product lands halfway between two of them; these give
// the same double everywhere. They evaluate in double-double arithmetic (about 100
// bits), made of plain double operations, which every IEEE platform rounds alike.
#pragma once

namespace ampelora::fp {

// Accurate for |x| up to 2^20, far beyond the turn the angles are kept within.
double sine(double x);
double cosine(double x);
double tangent(double x);

double arcSine(double x);
double arcCosine(double x);
double arcTangent(double x);

}  // namespace ampelora::fp
