// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/prefault.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Maps the whole pages among the `size` bytes at `begin` as if written, keeping their
// contents. A kernel older than 5.14 refuses the request and nothing happens.
void mapPages([[maybe_unused]] const void* begin, [[maybe_unused]] std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(page - 1);
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

HeapPrefault::HeapPrefault([[maybe_unused]] std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  // Blocks below malloc's mmap threshold (128 KiB) come from the heap. One more block,
  // allocated after them and kept, sits above them: once freed they are free space below
  // it, not the top of the heap, which free() would trim back to the system.
  constexpr std::size_t kBlock = 64 * 1024;
  std::array<void*, 64> blocks{};
  const std::size_t count = std::min(blocks.size(), bytes / kBlock);
  for (std::size_t i = 0; i < count; ++i) {
    blocks[i] = std::malloc(kBlock);
    if (blocks[i] != nullptr) mapPages(blocks[i], kBlock);
  }
  fence_ = std::malloc(kBlock);
  for (std::size_t i = count; i > 0; --i) std::free(blocks[i - 1]);
#endif
}

HeapPrefault::~HeapPrefault() { release(); }

void HeapPrefault::release() {
  std::free(fence_);
  fence_ = nullptr;
}

void prefaultBackingStore(QWidget* window) {
  // Where the store is an image in memory as soon as it is sized. Wayland's, for one,
  // makes its buffer only as the first paint begins, and has nothing to show before.
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")) return;
  QBackingStore* store = window->backingStore();
  if (store == nullptr) return;
  // What the first paint does first; with the size unchanged it is not done again.
  store->resize(window->size());
  const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
  if (image != nullptr && !image->isNull())
    mapPages(image->constBits(), static_cast<std::size_t>(image->sizeInBytes()));
}
