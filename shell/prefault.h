// SPDX-License-Identifier: GPL-3.0-or-later
// Memory that the start-up is about to fill, mapped into the process in one request
// instead of one page fault per page as it is first written. Each such fault is costly
// under virtual machines, where a first write to a page can cost some 10 µs; the window
// used to take several hundred of them before its first frame was on the screen.
// Linux only, and for the heap glibc's malloc only; elsewhere these do nothing.
#pragma once

#include <cstddef>

class QWidget;

// Heap memory mapped ahead: the calling thread's next allocations, up to `bytes`, are
// served from pages already in place. The memory is handed over as free heap space, kept
// off the top of the heap (where freeing would return it to the system) by one block
// held until release().
class HeapPrefault {
 public:
  explicit HeapPrefault(std::size_t bytes);
  ~HeapPrefault();
  HeapPrefault(const HeapPrefault&) = delete;
  HeapPrefault& operator=(const HeapPrefault&) = delete;

  // Frees the holding block: what the start-up left unused may go back to the system.
  void release();

 private:
  void* fence_ = nullptr;
};

// Makes the shown window's backing store now, at the size its first paint asks for (Qt
// then keeps it), and maps the store's memory: the first paint writes every pixel of it.
// On X11 (and offscreen) only, and only at a scale of 1: elsewhere Qt makes the image in
// memory only as the first paint begins.
void prefaultBackingStore(QWidget* window);
