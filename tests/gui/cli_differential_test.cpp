// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-calc against the real window: for every configuration in three-phase with V,
// three-phase with U and single-phase, and every form of the power factor, a table of
// ordinary, boundary, refused and unreadable inputs goes through the window (its menu,
// radio buttons, fields and "Calculer") and through the built program; the texts that
// the program prints are the texts of the window's fields, or of its first box.
// Batches compare every case, with the point (',' files) and the comma (';' files) as
// decimal separator; the text output of single calculations is compared for the
// three-phase V cases and, in the other two modes, those with k typed.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>

#include "config/configuration.h"
#include "scenarios/user_input.h"
#include "support/box_recorder.h"
#include "support/valgrind.h"
#include "support/window_fixture.h"

using namespace ampelora;

namespace {

const char* const kNames[kFieldCount] = {"P", "Q", "S", "phi", "k", "sin", "tan", "I", "V", "U"};

enum class Mode { ThreePhaseV, ThreePhaseU, SinglePhase };

// The inputs, by field, as typed into a window whose separator is the point. A
// configuration takes those of its known fields.
struct InputSet {
  const char* name;
  std::array<const char*, kFieldCount> texts;  // P Q S phi k sin tan I V U
};

// clang-format off
const InputSet kInputs[] = {
  {"ordinary",   {"3000", "4000", "5000", "30", "0.8", "0.6", "0.75", "10", "230", "400"}},
  {"small",      {"0.0012", "0.0009", "0.0015", "-36.87", "0.6", "-0.8", "-1.3333", "0.001", "0.5", "0.8660254"}},
  {"generator",  {"-3000", "4000", "5000", "150", "-0.8", "0.6", "-0.75", "10", "230", "400"}},
  {"boundary",   {"1000", "0", "1000", "0", "1", "0", "0", "1e-3", "1e6", "1.7320508e6"}},
  {"refused",    {"0", "0", "0", "90", "1.5", "1", "1e300", "0", "-230", "-400"}},
  {"s_below_p",  {"5000", "-4000", "3000", "400", "-0.5", "-1", "-2", "-1", "0", "0"}},
  {"large",      {"123456789", "98765432.1", "2e8", "45", "0.70710678", "0.70710678", "1", "1234.5678", "99999999.5", "0.00009"}},
  {"overflow",   {"1e308", "1e308", "1e308", "1e500", "1e-320", "1e-500", "1e308", "1e-308", "1e308", "1e308"}},
  // Not "", " " or "1 000": the command line reads an empty cell as an unknown quantity
  // and blanks between digits as digit groups, where the window refuses the text.
  {"unreadable", {"abc", "--", "+", "1e", "-", "e5", "1  000", "12.5.", "x", " 7 "}},
};
// clang-format on

// The program's message less the place it names ("ligne 3, colonne « P » : ",
// "argument « P=abc » : "), which the window has no word for.
QString withoutPlace(const QString& message) {
  static const QRegularExpression place(
      QStringLiteral("^(ligne \\d+(, colonne « [^»]* »)?|argument « [^»]* ») : "));
  return QString(message).remove(place);
}

struct Shown {
  QStringList fields;  // the ten texts
  QString status;      // ok, refused, error
  QString message;     // the first box's text
};

// One record of RFC 4180 CSV from `text` at `at`; `at` moves past its line break.
QStringList csvRecord(const QString& text, qsizetype& at, QChar delimiter) {
  QStringList fields(QString{});
  bool quoted = false;
  while (at < text.size()) {
    const QChar c = text[at++];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (at < text.size() && text[at] == '"') {
        fields.back() += c;
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == delimiter) {
      fields << QString();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
      break;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

class CliDifferential : public QObject, testing::WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<testing::BoxRecorder> boxes_;
  QTemporaryDir locales_;
  bool frenchLocale_ = false;

  void trigger(const char* item) { control<QAction>(item)->trigger(); }

  // The regime and voltage form as a person sets them: the U button can be reached
  // only in a configuration that takes the voltage.
  void setMode(Mode mode) {
    if (mode == Mode::SinglePhase) return trigger("monophas1");
    trigger("triphas1");
    const bool wantU = mode == Mode::ThreePhaseU;
    if (control<QRadioButton>("RadioButtonU")->isChecked() != wantU) {
      trigger("PQV1");
      control<QRadioButton>(wantU ? "RadioButtonU" : "RadioButtonV")->click();
    }
  }

  // The fields a configuration's inputs go into, with the power factor in `form` (the
  // index of phi, k, sin or tan among the fields).
  static QList<int> inputFields(const Configuration& c, int form, Mode mode) {
    QList<int> fields;
    if (c.p) fields << 0;
    if (c.q) fields << 1;
    if (c.s) fields << 2;
    if (c.k) fields << form;
    if (c.i) fields << 7;
    if (c.v) fields << (mode == Mode::ThreePhaseU ? 9 : 8);
    return fields;
  }

  static QString typed(const InputSet& in, int field, QChar separator) {
    return QString::fromUtf8(in.texts[field]).replace('.', separator);
  }

  Shown calculateInWindow(const Configuration& c, int form, Mode mode, const InputSet& in,
                          QChar separator) {
    setMode(mode);
    trigger(ampelora::objectName(c.item));
    if (c.k) {
      control<QRadioButton>(QLatin1String(kRadioNames[form - 3]))->click();
    }
    for (int f : inputFields(c, form, mode))
      control<QLineEdit>(kFieldNames[f])->setText(typed(in, f, separator));
    boxes_->boxes.clear();
    control<QPushButton>("ButtonOK")->click();

    Shown shown;
    for (const char* edit : kFieldNames) shown.fields << control<QLineEdit>(edit)->text();
    if (boxes_->boxes.empty()) {
      shown.status = "ok";
    } else {
      const testing::SeenBox& box = boxes_->boxes.front();
      shown.status = box.icon == QMessageBox::NoIcon ? "refused" : "error";
      shown.message = box.text;
    }
    return shown;
  }

  QProcess* run(const QStringList& arguments, const QByteArray& input, const QString& locale) {
    auto* p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LANG");
    env.remove("LC_NUMERIC");
    env.insert("LC_ALL", locale);
    if (frenchLocale_) env.insert("LOCPATH", locales_.path());
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(AMPELORA_CALC), arguments);
    if (!p->waitForStarted()) qFatal("cannot start %s", AMPELORA_CALC);
    p->write(input);
    p->closeWriteChannel();
    if (!p->waitForFinished(30000)) qFatal("%s does not end", AMPELORA_CALC);
    return p;
  }

  // Every case, or for the text output three-phase V in full and the other two modes
  // with the power factor typed as k.
  static void addRows(bool textSubset = false) {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("mode");
    const char* modes[] = {"tri_V", "tri_U", "mono"};
    for (int m = 0; m < 3; ++m) {
      for (const Configuration& c : kConfigurations) {
        for (int form = 3; form <= 6; ++form) {
          if (!c.k && form > 3) break;
          if (textSubset && m != 0 && !(c.k && form == 4)) continue;
          QTest::newRow(qPrintable(
              QString("%1/%2/%3")
                  .arg(modes[m], ampelora::objectName(c.item), c.k ? kNames[form] : "-")))
              << static_cast<int>(c.item) << form << m;
        }
      }
    }
  }

  // The batch of every input set, in one run of the program, against the window.
  void compareBatch(QChar delimiter, QChar separator, const QString& windowLocale) {
    QFETCH(int, configuration);
    QFETCH(int, form);
    QFETCH(int, mode);
    const Configuration& c = kConfigurations[configuration];
    const Mode m = static_cast<Mode>(mode);
    QLocale::setDefault(QLocale(windowLocale));

    QStringList header;
    for (int f : inputFields(c, form, m)) header << kNames[f];
    header << "regime";
    QString csv = header.join(delimiter) + "\r\n";
    for (const InputSet& in : kInputs) {
      QStringList cells;
      for (int f : inputFields(c, form, m)) cells << '"' + typed(in, f, separator) + '"';
      cells << (m == Mode::SinglePhase ? "mono" : "tri");
      csv += cells.join(delimiter) + "\r\n";
    }
    QProcess* p = run({"--csv", "-"}, csv.toUtf8(), "C.UTF-8");
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    QCOMPARE(QString::fromUtf8(p->readAllStandardError()), QString());

    qsizetype at = 0;
    QStringList expectedHeader;
    for (const char* name : kNames) expectedHeader << name;
    expectedHeader << "status"
                   << "message";
    QCOMPARE(csvRecord(out, at, delimiter), expectedHeader);
    bool allOk = true;
    for (const InputSet& in : kInputs) {
      const Shown shown = calculateInWindow(c, form, m, in, separator);
      const QStringList row = csvRecord(out, at, delimiter);
      QVERIFY2(row.size() == 12, qPrintable(QString("%1: %2").arg(in.name, row.join('|'))));
      for (int f = 0; f < kFieldCount; ++f)
        QVERIFY2(row[f] == shown.fields[f],
                 qPrintable(QString("%1, %2: program %3, window %4")
                                .arg(in.name, kNames[f], row[f], shown.fields[f])));
      QVERIFY2(row[10] == shown.status &&
                   (shown.status == "error" ? withoutPlace(row[11]) : row[11]) == shown.message &&
                   (shown.status != "error" || row[11].startsWith("ligne ")),
               qPrintable(QString("%1: program %2 \"%3\", window %4 \"%5\"")
                              .arg(in.name, row[10], row[11], shown.status, shown.message)));
      allOk = allOk && shown.status == "ok";
    }
    QCOMPARE(at, out.size());
    QCOMPARE(p->exitCode(), allOk ? 0 : 1);
  }

  // The text output of single calculations, in the locale `locale`.
  void compareText(const QString& locale, QChar separator, const QString& windowLocale) {
    QFETCH(int, configuration);
    QFETCH(int, form);
    QFETCH(int, mode);
    const Configuration& c = kConfigurations[configuration];
    const Mode m = static_cast<Mode>(mode);
    QLocale::setDefault(QLocale(windowLocale));

    for (const InputSet& in : kInputs) {
      QStringList arguments;
      if (m == Mode::SinglePhase) arguments << "--mono";
      for (int f : inputFields(c, form, m))
        arguments << QString("%1=%2").arg(kNames[f], typed(in, f, separator));
      QProcess* p = run(arguments, {}, locale);
      const QString out = QString::fromUtf8(p->readAllStandardOutput());
      const QString err = QString::fromUtf8(p->readAllStandardError());
      const Shown shown = calculateInWindow(c, form, m, in, separator);
      const QString where = QString("%1 (%2)").arg(in.name, arguments.join(' '));

      if (shown.status != "ok") {
        QVERIFY2(p->exitCode() == 1, qPrintable(where));
        QVERIFY2(out.isEmpty(), qPrintable(where + ": " + out));
        QVERIFY2(withoutPlace(err) == shown.message + "\n",
                 qPrintable(
                     QString("%1: program \"%2\", window \"%3\"").arg(where, err, shown.message)));
        continue;
      }
      QVERIFY2(p->exitCode() == 0, qPrintable(where + ": " + err));
      QStringList lines = out.split('\n');
      QVERIFY2(lines.takeLast().isEmpty(), qPrintable(where));
      QCOMPARE(lines.takeLast(), m == Mode::SinglePhase ? QString("Régime : monophasé")
                                                        : QString("Régime : triphasé"));
      // "NAME = TEXT UNIT" for each field that shows a text, in field order.
      QStringList expected;
      for (int f = 0; f < kFieldCount; ++f)
        if (!shown.fields[f].isEmpty())
          expected << QString("%1=%2").arg(kNames[f], shown.fields[f]);
      QStringList printed;
      for (const QString& line : lines) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(words.size() >= 3 && words[1] == "=", qPrintable(where + ": " + line));
        printed << words[0] + "=" + words[2];
      }
      QVERIFY2(printed == expected,
               qPrintable(QString("%1: program %2, window %3")
                              .arg(where, printed.join(' '), expected.join(' '))));
    }
  }

 private slots:
  void initTestCase() {
    // Under valgrind the window's side computes long double in double precision, and the
    // program's side, a process of its own, does not: near the limits they cannot agree.
    if (testing::runningUnderValgrind())
      QSKIP("the window's arithmetic runs on valgrind's emulated CPU");
    createWindow();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    boxes_ = std::make_unique<testing::BoxRecorder>();
    // A French locale for the program's LC_NUMERIC, compiled here: the machine need not
    // have one installed.
    frenchLocale_ = QProcess::execute("localedef", {"-i", "fr_FR", "-f", "UTF-8",
                                                    locales_.filePath("fr_FR.UTF-8")}) == 0;
  }
  void cleanupTestCase() {
    boxes_.reset();
    destroyWindow();
  }

  void batchWithPoints_data() { addRows(); }
  void batchWithPoints() { compareBatch(',', '.', "en_US"); }

  void batchWithCommas_data() { addRows(); }
  void batchWithCommas() { compareBatch(';', ',', "fr_FR"); }

  void textWithPoints_data() { addRows(true); }
  void textWithPoints() { compareText("C.UTF-8", '.', "en_US"); }

  void textWithCommas_data() { addRows(true); }
  void textWithCommas() {
    if (!frenchLocale_) QSKIP("localedef could not compile fr_FR.UTF-8");
    compareText("fr_FR.UTF-8", ',', "fr_FR");
  }
};

QTEST_MAIN(CliDifferential)
#include "cli_differential_test.moc"
