// The power triangle from two of the three powers.
#include "fields.h"
#include "fp.h"
#include "power_factor.h"
#include "solvers.h"

namespace ampelora {

using fp::Wide;

bool SolvePQ(Window& w, Store& s) {
  s.P = readField(w, Field::P);
  s.Q = readField(w, Field::Q);
  // With both at zero, S would be zero and the divisions below would have no meaning; one zero
  // alone is accepted.
  if (s.P == 0 && s.Q == 0) return refuse(w, "P et Q doivent être différents de 0 !");
  s.S = fp::sqrtOfSquares(Wide{s.P} * s.P + Wide{s.Q} * s.Q);
  s.K = fp::store(fp::div(s.P, s.S));
  s.SinPhi = fp::store(fp::div(s.Q, s.S));
  // With P zero the quotient is skipped and TanPhi keeps its earlier value, so writeTangent is
  // told of this case and given Q.
  if (s.P != 0) s.TanPhi = fp::store(fp::div(s.Q, s.P));
  // An angle and its supplement share a sine, so the sign of P is passed too: P = -3, Q = 4 gives
  // sine 0.8 and K = -0.6.
  s.Phi = angleOfSine(s.SinPhi, s.P < 0);

  writeField(w, Field::S, s.S);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeTangent(w, s.P == 0, s.TanPhi, s.Q);
  writeField(w, Field::PHI, s.Phi);
  return true;
}

bool SolvePS(Window& w, Store& s) {
  s.P = readField(w, Field::P);
  s.S = readField(w, Field::S);
  // Written as a negation so that NaN is refused as well as zero and negatives.
  if (!(s.S > 0)) return refuse(w, "S doit être positive !");
  // Keeps the difference of squares below from going negative; equality passes and gives Q = 0.
  if (std::abs(s.P) > s.S) return refuse(w, "S doit être supérieure à |P| !");
  s.Q = fp::sqrtOfSquares(Wide{s.S} * s.S - Wide{s.P} * s.P);
  s.K = fp::store(fp::div(s.P, s.S));
  s.SinPhi = fp::store(fp::div(s.Q, s.S));
  s.Phi = angleOfSine(s.SinPhi, s.P < 0);
  if (s.P != 0) s.TanPhi = fp::store(fp::div(s.Q, s.P));

  writeField(w, Field::Q, s.Q);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  writeTangent(w, s.P == 0, s.TanPhi, s.Q);
  return true;
}

bool SolveQS(Window& w, Store& s) {
  s.Q = readField(w, Field::Q);
  s.S = readField(w, Field::S);
  if (!(s.S > 0)) return refuse(w, "S doit être positive !");
  if (std::abs(s.Q) > s.S) return refuse(w, "S doit être supérieure à |Q| !");
  // The root carries no sign, so P is taken as non-negative: Q = -3, S = 5 gives P = 4.
  s.P = fp::sqrtOfSquares(Wide{s.S} * s.S - Wide{s.Q} * s.Q);
  s.K = fp::store(fp::div(s.P, s.S));
  s.SinPhi = fp::store(fp::div(s.Q, s.S));
  s.Phi = fp::asinDeg(s.SinPhi);
  if (s.P != 0) s.TanPhi = fp::store(fp::div(s.Q, s.P));

  writeField(w, Field::P, s.P);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  writeTangent(w, s.P == 0, s.TanPhi, s.Q);
  return true;
}

}  // namespace ampelora
