// SPDX-License-Identifier: GPL-3.0-or-later
// The timing tool's floor: a module of the same toolchain that does nothing.
int main() { return 0; }
