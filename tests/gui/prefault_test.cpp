// SPDX-License-Identifier: GPL-3.0-or-later
// Memory mapped ahead of the start-up: the window's first frame is still painted whole,
// and the heap memory mapped ahead is what the next allocations get.
#include "shell/prefault.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QtTest>
#include <cstdlib>
#include <vector>

#include "shell/main_window.h"
#include "support/valgrind.h"

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#include <sys/resource.h>
#define HEAP_IS_GLIBC_MALLOC 1
#endif

class Prefault : public QObject {
  Q_OBJECT

 private slots:
  // The store is made before the first paint instead of by it: the first paint must still
  // draw the whole window into it, not only hand the untouched store to the screen.
  void firstPaintFillsThePreparedStore() {
    // A steady caret: the store and the grab below then draw the same one.
    QApplication::setCursorFlashTime(0);
    MainWindow window;
    window.show();
    prefaultBackingStore(&window);
    QCOMPARE(window.backingStore()->size(), window.size());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    QVERIFY(store != nullptr);
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(store->convertToFormat(QImage::Format_RGB32), drawn);
  }

  void heapAllocationsAfterwardsFaultNoPage() {
#ifndef HEAP_IS_GLIBC_MALLOC
    QSKIP("glibc's own malloc on Linux only");
#else
#ifndef MADV_POPULATE_WRITE
    QSKIP("no MADV_POPULATE_WRITE");
#endif
    if (ampelora::testing::runningUnderValgrind()) QSKIP("valgrind's malloc in place of glibc's");
    HeapPrefault heap(std::size_t{1} << 20);
    // 768 KiB in blocks of 4 KiB, each written: without the mapping ahead (or with it
    // trimmed back to the system when the blocks are freed) each block is a new page.
    std::vector<void*> blocks;
    blocks.reserve(192);
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    for (int i = 0; i < 192; ++i) {
      auto* block = static_cast<char*>(std::malloc(4096));
      block[0] = 1;
      block[4095] = 1;
      blocks.push_back(block);
    }
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    for (void* block : blocks) std::free(block);
    QVERIFY2(after.ru_minflt - before.ru_minflt < 16,
             qPrintable(QStringLiteral("%1 page faults").arg(after.ru_minflt - before.ru_minflt)));
#endif
  }
};

QTEST_MAIN(Prefault)
#include "prefault_test.moc"
