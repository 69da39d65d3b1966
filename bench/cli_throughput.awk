# SPDX-License-Identifier: GPL-3.0-or-later
# The reference for ampelora-calc's batch throughput: the same arithmetic on rows
# P,k,U (three-phase), written with printf("%.8g") in the same columns. The header is
# line `head` (default 1; lines above it are skipped, as the program skips a title);
# `scale` multiplies P and U, as a header unit (kW, kV) makes the program do.
BEGIN {
  FS = ","; OFS = ","; sqrt3 = sqrt(3); degrees = 45 / atan2(1, 1)
  if (head == "") head = 1
  if (scale == "") scale = 1
}
NR < head { next }
NR == head { print "P,Q,S,phi,k,sin,tan,I,V,U,status,message"; next }
{
  p = $1 * scale; k = $2; u = $3 * scale
  sine = sqrt(1 - k * k); tangent = sine / k; q = p * tangent; s = sqrt(p * p + q * q)
  phi = atan2(sine, k) * degrees; v = u / sqrt3; i = s / (3 * v)
  printf "%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,%.8g,ok,\r\n", p, q, s, phi, k, sine, tangent, i, v, u
}
