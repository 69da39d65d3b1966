// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile text typed or pasted into a field of the real window, then "Calculer": the
// calculation returns, the error box quotes the field's text literally as plain text,
// no other field changes, and the window goes on working. A number with thousands of
// digits that is in range is read and written back with 8 digits.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "scenarios/user_input.h"
#include "support/box_recorder.h"
#include "support/window_fixture.h"

using ampelora::scenarios::UserInput;
using ampelora::testing::BoxRecorder;

namespace {

enum class Entry { Paste, Type };

QString conversionError(const QString& text) {
  return "'" + text + QStringLiteral("' n'est pas une valeur en virgule flottante correcte.");
}

// A message box as it stood on the screen once shown: where it and its OK button are, and
// the text it draws.
struct PlacedBox {
  QRect frame;
  QRect okButton;  // in screen coordinates
  QRect screen;    // the screen's available area
  QString drawn;   // the text of the label that draws the message
  QFont font;
};

// Notes each message box as it stands once shown. Installed after the BoxRecorder, it sees
// the box first, and takes its note before the recorder closes it.
class BoxPlacement : public QObject {
 public:
  BoxPlacement() { QApplication::instance()->installEventFilter(this); }
  ~BoxPlacement() override { QApplication::instance()->removeEventFilter(this); }

  std::vector<PlacedBox> boxes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr || event->type() != QEvent::Show || event->spontaneous()) return false;
    QMetaObject::invokeMethod(
        this,
        [this, box = QPointer<QMessageBox>(box)] {
          if (!box) return;
          PlacedBox placed;
          placed.frame = box->frameGeometry();
          const QAbstractButton* ok = box->button(QMessageBox::Ok);
          placed.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
          placed.screen = box->screen()->availableGeometry();
          for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty()) {
              placed.drawn = label->text();
              placed.font = label->font();
            }
          boxes.push_back(placed);
        },
        Qt::QueuedConnection);
    return false;
  }
};

// Where the text and then each of the words after its quotation start, on one line, as a
// label lays out a plain text: in a text document, the paragraph's direction found from
// the text.
QList<qreal> wordPositions(const QString& text, const QFont& font, const QStringList& words) {
  QTextDocument document;
  document.setDefaultFont(font);
  document.setPlainText(text);
  document.setTextWidth(-1);
  document.documentLayout();  // lays the text out
  QTextLine line = document.firstBlock().layout()->lineAt(0);
  QList<qreal> positions = {line.cursorToX(0)};
  qsizetype from = text.lastIndexOf(QStringLiteral("' n'est"));
  for (const QString& word : words) {
    from = text.indexOf(word, from);
    positions << (from < 0 ? -1 : line.cursorToX(static_cast<int>(from)));
  }
  return positions;
}

}  // namespace

Q_DECLARE_METATYPE(Entry)

class HostileInput : public QObject, ampelora::testing::WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<UserInput> input_;
  std::unique_ptr<BoxRecorder> boxes_;

  // Types the text key by key into the field, after emptying it: each character (a
  // surrogate pair as one) as the text of a key press, as a keyboard layout or an input
  // method delivers it.
  void typeKeys(QLineEdit* f, const QString& text) {
    input_->type(f, QString());
    QWindow* window = window_->windowHandle();
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
      i += n - 1;
    }
  }

  void calculer() {
    QElapsedTimer timer;
    timer.start();
    input_->click(window_->findChild<QPushButton*>(QStringLiteral("ButtonOK")));
    qInfo("calculation returned after %lld ms", static_cast<long long>(timer.elapsed()));
  }

  // P = 3000 and Q = 4000 computed in "(P , Q)  ->  (S , k)", so that every field but
  // the current and voltage ones holds a text.
  void calculateAPowerPair() {
    input_->type(field("EditP"), QStringLiteral("3000"));
    input_->type(field("EditQ"), QStringLiteral("4000"));
    calculer();
    QVERIFY(boxes_->boxes.empty());
    QCOMPARE(field("EditS")->text(), QStringLiteral("5000"));
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Ampelora"));
  }

  void init() {
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    createWindow();
    showActive();
    input_ = std::make_unique<UserInput>(window_.get());
    boxes_ = std::make_unique<BoxRecorder>();
  }

  void cleanup() {
    boxes_.reset();
    input_.reset();
    destroyWindow();
  }

  void hostileTextIsQuotedLiterallyAndChangesNothingElse_data() {
    QTest::addColumn<QString>("name");  // the field
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("text");    // typed or pasted
    QTest::addColumn<QString>("stored");  // what the field then holds

    const auto row = [](const char* tag, const char* name, Entry entry, const QString& text,
                        const QString& stored) {
      QTest::newRow(tag) << QString::fromLatin1(name) << entry << text << stored;
    };
    const auto pasted = [&](const char* tag, const QString& text) {
      row(tag, "EditP", Entry::Paste, text, text);
    };
    const auto u = [](const char16_t* s) { return QString::fromUtf16(s); };

    pasted("bold markup", "<b>1</b>");
    pasted("image markup", "<img src=x>");
    pasted("entity", "1&amp;2&lt;br&gt;");
    pasted("rich text sniffed", "<html><body><h1>12</h1></body></html>");
    pasted("tab before", "\t12");
    pasted("tab after", "12\t");
    pasted("line feed", "1\n2");
    pasted("carriage return", "12\r");
    pasted("NUL", QStringLiteral("1") + QChar(0) + QStringLiteral("2"));
    pasted("NUL alone", QString(QChar(0)));
    pasted("ESC", u(u"\u001B12"));
    pasted("DEL", u(u"12\u007F"));
    pasted("bell and backspace", "1\a\b2");
    pasted("right-to-left mark", u(u"\u200F12"));
    pasted("right-to-left override", u(u"\u202E21,5"));
    pasted("mark after the number", u(u"12\u200F"));
    pasted("no-break space", u(u"12\u00A0"));
    pasted("full-width digits", u(u"\uFF11\uFF12"));
    pasted("Arabic-Indic digits", u(u"\u0661\u0662"));
    pasted("euro", u(u"12 \u20AC"));
    pasted("emoji", u(u"\U0001F4A1"));
    pasted("percent and backslash", "%s %1 %n \\0");
    pasted("5000-digit number beyond 10^4932", QString(5000, '9'));
    pasted("5000 digits and a letter", QString(4999, '1') + 'x');
    // The field keeps at most maxLength (32767) characters of the 100 000 pasted.
    row("100 000 digits pasted", "EditP", Entry::Paste, QString(100000, '7'), QString(32767, '7'));
    pasted("5000 mixed characters", QString(u(u"1é€<\u200F")).repeated(1000));
    // Typed, a control character is no text: the keyboard leaves it out.
    row("typed accents", "EditP", Entry::Type, u(u"é12"), u(u"é12"));
    row("typed euro and emoji", "EditQ", Entry::Type, u(u"4\u20AC\U0001F600"),
        u(u"4\u20AC\U0001F600"));
    row("typed right-to-left mark", "EditQ", Entry::Type, u(u"\u200F40"), u(u"\u200F40"));
    row("typed tab, escape and DEL", "EditP", Entry::Type, u(u"x\t2\u001B3\u007F"), "x23");
  }

  void hostileTextIsQuotedLiterallyAndChangesNothingElse() {
    QFETCH(QString, name);
    QFETCH(Entry, entry);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    calculateAPowerPair();
    QLineEdit* hostile = field(name);
    if (entry == Entry::Paste) {
      input_->type(hostile, text);
    } else {
      typeKeys(hostile, text);
    }
    QCOMPARE(hostile->text(), stored);
    const QStringList before = fieldTexts();

    calculer();
    QCOMPARE(boxes_->boxes.size(), std::size_t{1});
    QCOMPARE(boxes_->boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(boxes_->boxes.front().text, conversionError(stored));
    QCOMPARE(boxes_->boxes.front().format, Qt::PlainText);
    QCOMPARE(boxes_->boxes.front().labelFormat, Qt::PlainText);
    QCOMPARE(boxes_->boxes.front().labelText, conversionError(stored));
    QCOMPARE(fieldTexts(), before);

    // The window goes on working.
    boxes_->boxes.clear();
    input_->type(field("EditP"), QStringLiteral("3"));
    input_->type(field("EditQ"), QStringLiteral("4"));
    calculer();
    QVERIFY(boxes_->boxes.empty());
    QCOMPARE(field("EditS")->text(), QStringLiteral("5"));
  }

  // The error box of a text too long for the screen, one that turns the direction of the
  // writing, or one that is hard to lay out: it opens at once, lies within the screen with
  // its OK button, quotes the text completely in its text, and draws the French words of
  // the message in their order, left to right.
  void boxOfAHostileTextFitsTheScreenAndReadsInOrder_data() {
    QTest::addColumn<QString>("text");
    const auto u = [](const char16_t* s) { return QString::fromUtf16(s); };
    QTest::newRow("3000 words") << QStringLiteral("abc ").repeated(3000);
    QTest::newRow("5000-character word") << QString(5000, 'x');
    QTest::newRow("right-to-left override") << u(u"\u202E21,5");
    QTest::newRow("right-to-left override, then Latin") << u(u"\u202Eabc def");
    QTest::newRow("Hebrew") << u(u"\u05E9\u05DC\u05D5\u05DD 12");
    QTest::newRow("Arabic with a quote") << u(u"\u0645\u0631\u062D\u0628\u0627' 3");
    QTest::newRow("unclosed isolate") << u(u"\u2067\u05D0");
    QTest::newRow("32766 combining marks") << "1" + QString(32766, QChar(0x0301));
  }

  void boxOfAHostileTextFitsTheScreenAndReadsInOrder() {
    QFETCH(QString, text);
    BoxPlacement placement;
    input_->type(field("EditP"), text);
    QCOMPARE(field("EditP")->text(), text);
    // Shown, and closed by the recorder (a layout that never ends would hit the test's
    // time-out; how fast it is belongs to the benchmarks).
    input_->click(window_->findChild<QPushButton*>(QStringLiteral("ButtonOK")));

    QCOMPARE(boxes_->boxes.size(), std::size_t{1});
    QCOMPARE(boxes_->boxes.front().text, conversionError(text));
    QCOMPARE(boxes_->boxes.front().labelText, conversionError(text));
    QCOMPARE(placement.boxes.size(), std::size_t{1});
    const PlacedBox& box = placement.boxes.front();
    QVERIFY2(box.screen.contains(box.frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(box.frame.x())
                                                            .arg(box.frame.y())
                                                            .arg(box.frame.width())
                                                            .arg(box.frame.height())));
    QVERIFY(box.screen.contains(box.okButton));

    const QStringList words = {QStringLiteral("' n'est"),   QStringLiteral("pas"),
                               QStringLiteral("une"),       QStringLiteral("valeur"),
                               QStringLiteral("en"),        QStringLiteral("virgule"),
                               QStringLiteral("flottante"), QStringLiteral("correcte.")};
    // The opening quote, then the words, from left to right.
    const QList<qreal> x = wordPositions(box.drawn, box.font, words);
    for (qsizetype i = 1; i < x.size(); ++i)
      QVERIFY2(x[i - 1] >= 0 && x[i] > x[i - 1], qPrintable(words[i - 1]));
  }

  // Thousands of digits that make an ordinary value: typed as the voltage in three-phase
  // "(I, V, P)", which writes the voltage back by the writing rule.
  void longNumberInRangeIsReadAndWrittenWithEightDigits_data() {
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<QString>("v");
    QTest::addColumn<QString>("u");
    QTest::addColumn<QString>("s");
    // clang-format off
    QTest::newRow("4997 leading zeros")
        << QString(4997, '0') + "230" << "230" << "398,37169" << "1380";
    QTest::newRow("4996 decimals")
        << "230," + QString(4996, '3') << "230,33333" << "398,94904" << "1382";
    QTest::newRow("4998 nines after the comma")
        << "0," + QString(4998, '9') << "1" << "1,7320508" << "6";
    // 0,000...23 times 10^4993: the exponent's last digit is taken, as its value was
    // still below 500 before it.
    QTest::newRow("4990 zeros then an exponent")
        << "0," + QString(4990, '0') + "23e4993" << "230" << "398,37169" << "1380";
    // clang-format on
  }

  void longNumberInRangeIsReadAndWrittenWithEightDigits() {
    QFETCH(QString, voltage);
    QFETCH(QString, v);
    QFETCH(QString, u);
    QFETCH(QString, s);
    QVERIFY(input_->clickMenuItem(window_->findChild<QAction*>(QStringLiteral("IVP1"))));
    input_->type(field("EditI"), QStringLiteral("2"));
    input_->type(field("EditP"), QStringLiteral("1"));
    input_->type(field("EditV"), voltage);
    QCOMPARE(field("EditV")->text(), voltage);
    calculer();
    QVERIFY(boxes_->boxes.empty());
    QCOMPARE(field("EditV")->text(), v);
    QCOMPARE(field("EditU")->text(), u);
    QCOMPARE(field("EditS")->text(), s);
  }
};

QTEST_MAIN(HostileInput)
#include "hostile_input_test.moc"
