// The import preview on its own: the placement chosen in its controls
// decides the channel each row lands on, the outcomes and the count, at
// once; the texts are the grid's.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <memory>

#include "codeplug/document.h"
#include "editors/import_dialog.h"
#include "channel_lists.h"
#include "new_document.h"
#include "rules/channel_csv.h"
#include "rules/channel_rules.h"

using namespace tq940;
using gui::ImportDialog;

// Registers Placement::Kind with the meta-type system so the data table can hold it in a column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(tq940::Placement::Kind)

class ImportDialogTest : public QObject {
  Q_OBJECT

 private:
  // Channels 1..3 in use.
  std::unique_ptr<test::NewDocument> fx;
  // cleanup resets the dialog before fx, so the dialog never outlives the document and language it
  // was built from.
  std::unique_ptr<ImportDialog> dialog;

  // Reads the CSV against the current document with the grid's texts, then hands the rows to a new
  // dialog. It waits until the window is exposed so that later mouse clicks reach realised
  // widgets.
  void Open(const std::string& csv = test::kSmallList) {
    ChannelListRead list = ReadChannelList(csv, fx->doc, ChannelTexts::From(fx->lang));
    // A failed read ends Open before any dialog is built.
    QVERIFY(list.status.ok);
    dialog = std::make_unique<ImportDialog>(std::move(list.rows), fx->doc, fx->lang, nullptr);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  }
  // Display text of one model cell, as the table shows it.
  QString Cell(int row, int column) const {
    const QAbstractItemModel* m = dialog->Table()->model();
    return m->data(m->index(row, column)).toString();
  }
  // The channel column of every row, in row order; the data rows below use "—" for a row that
  // lands on no channel.
  QStringList ChannelsShown() const {
    QStringList shown;
    for (int r = 0; r < dialog->Table()->model()->rowCount(); ++r) shown << Cell(r, ImportDialog::kChannelColumn);
    return shown;
  }

 private slots:
  // Each test gets a fresh document with channels 1 to 3 in use. This is why AfterLast starts at
  // 4, ReplaceAll reports 3 channels emptied and From 2 reports 2 overwritten.
  void init() {
    fx = std::make_unique<test::NewDocument>();
    for (int n = 1; n <= 3; ++n) CommitFrequency(fx->doc, n, 1, "146.00000");
  }
  void cleanup() {
    dialog.reset();
    fx.reset();
  }

  void opensAfterTheLastChannelInUse() {
    Open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Channels"));
    // The default placement needs no first channel, so the spin box starts disabled.
    QCOMPARE(dialog->ChosenPlacement(), Placement{Placement::AfterLast});
    QVERIFY(dialog->PlacementButton(Placement::AfterLast)->isChecked());
    QVERIFY(!dialog->FirstChannel()->isEnabled());
    // The table: the file's lines, and the texts the grid would show.
    QAbstractItemModel* m = dialog->Table()->model();
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(m->columnCount(), ImportDialog::kColumns);
    QCOMPARE(Cell(0, ImportDialog::kLineColumn), QStringLiteral("2"));
    QCOMPARE(Cell(4, ImportDialog::kLineColumn), QStringLiteral("6"));
    // Grid column c (from 1) shows at kFirstGridColumn + c - 1; title 0 is not compared.
    const auto titles = ChannelColumnTitles(fx->lang);
    for (int c = 1; c < kChannelColumns; ++c)
      QCOMPARE(m->headerData(ImportDialog::kFirstGridColumn + c - 1, Qt::Horizontal).toString(),
               QString::fromStdString(titles[static_cast<std::size_t>(c)]));
    QCOMPARE(m->headerData(ImportDialog::kStatusColumn, Qt::Horizontal).toString(), QStringLiteral("Status"));
    QCOMPARE(Cell(0, ImportDialog::kFirstGridColumn), QStringLiteral("145.50000"));  // receive
    QCOMPARE(Cell(0, ImportDialog::kFirstGridColumn + 2), QStringLiteral("145.50000"));  // transmit
    QCOMPARE(Cell(1, ImportDialog::kFirstGridColumn + 13), QStringLiteral("REPEA"));  // name
    // The outcomes, in words and in colour; the whole report line as tooltip
    // and under the table for the current row.
    QCOMPARE(Cell(0, ImportDialog::kStatusColumn), QStringLiteral("taken"));
    // The name is cut to five characters, which makes this row "changed" rather than "taken".
    QCOMPARE(Cell(1, ImportDialog::kStatusColumn), QStringLiteral("changed: name \"Repeater 2\" became \"REPEA\""));
    QVERIFY(Cell(4, ImportDialog::kStatusColumn).startsWith(QStringLiteral("left out: receive frequency 121.50000")));
    // Colour is read at column 5: none for a taken row, and different colours for changed and
    // left-out rows.
    const QModelIndex taken = m->index(0, 5), changed = m->index(1, 5), leftOut = m->index(4, 5);
    QVERIFY(!m->data(taken, Qt::BackgroundRole).isValid());
    QVERIFY(m->data(changed, Qt::BackgroundRole).isValid());
    QVERIFY(m->data(leftOut, Qt::BackgroundRole).isValid());
    QVERIFY(m->data(changed, Qt::BackgroundRole) != m->data(leftOut, Qt::BackgroundRole));
    QCOMPARE(m->data(m->index(1, 0), Qt::ToolTipRole).toString(),
             QStringLiteral("Line 3, channel 5: changed: name \"Repeater 2\" became \"REPEA\""));
    // The details label follows the current row, which is row 0 at first. A left-out row has no
    // channel, so its line names only the file line.
    QCOMPARE(dialog->Details()->text(), QStringLiteral("Line 2, channel 4: taken"));
    dialog->Table()->setCurrentIndex(m->index(4, 0));
    QVERIFY(dialog->Details()->text().startsWith(QStringLiteral("Line 6: left out: receive frequency")));
  }

  void placementDecidesTheChannels_data() {
    QTest::addColumn<Placement::Kind>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<QString>("summary");
    // The fifth row (receive 121.50000) is left out under every placement, and the second is
    // always changed.
    const QString count = QStringLiteral("5 rows: 3 taken as they are, 1 changed, 1 left out.");
    const QString mostLeftOut = QStringLiteral("5 rows: 1 taken as they are, 1 changed, 3 left out.");
    // After channels 1 to 3 the four placeable rows take channels 4 to 7.
    QTest::newRow("after the last channel in use")
        << Placement::AfterLast << 0 << QStringList{"4", "5", "6", "7", "—"} << count;
    // Numbering restarts at 1, and the three channels in use are reported as emptied first.
    QTest::newRow("replace all") << Placement::ReplaceAll << 0 << QStringList{"1", "2", "3", "4", "—"}
                                 << count + " Channels in use now that are emptied first: 3.";
    // Rows land on 2 to 5; of these only 2 and 3 are in use now, hence "overwrites: 2".
    QTest::newRow("from channel 2") << Placement::From << 2 << QStringList{"2", "3", "4", "5", "—"}
                                    << count + " Channels in use now that the import overwrites: 2.";
    // Rows land on 127 and 128; the third would be 129, so it is left out too. Only one taken row
    // remains.
    QTest::newRow("from channel 127: past 128")
        << Placement::From << 127 << QStringList{"127", "128", "—", "—", "—"} << mostLeftOut;
    // Channels come from each row's Location column; reasonsFollowThePlacement shows why three
    // rows fail.
    QTest::newRow("by location") << Placement::ByLocation << 0 << QStringList{"10", "11", "—", "—", "—"}
                                 << mostLeftOut;
  }
  void placementDecidesTheChannels() {
    QFETCH(Placement::Kind, kind);
    QFETCH(int, first);
    QFETCH(QStringList, channels);
    QFETCH(QString, summary);
    Open();
    // Through the controls, as the user chooses: the spin box first (it
    // is only enabled for "from channel").
    QTest::mouseClick(dialog->PlacementButton(kind), Qt::LeftButton);
    // The click must come first: the spin box is only enabled for From, and its value is set
    // afterwards.
    QCOMPARE(dialog->FirstChannel()->isEnabled(), kind == Placement::From);
    if (kind == Placement::From) dialog->FirstChannel()->setValue(first);
    Placement expected{kind};
    if (kind == Placement::From) expected.first = first;
    QCOMPARE(dialog->ChosenPlacement(), expected);
    QCOMPARE(ChannelsShown(), channels);
    QCOMPARE(dialog->Summary()->text(), summary);
    // The plan handed out by the dialog carries the same placement the controls show.
    QCOMPARE(dialog->Plan().placement, expected);
  }

  void reasonsFollowThePlacement() {
    Open();
    // SetPlacement recomputes the reasons at once, with no click.
    dialog->SetPlacement({Placement::ByLocation});
    QCOMPARE(Cell(2, ImportDialog::kStatusColumn), QStringLiteral("left out: channel 10 already comes from line 2"));
    QCOMPARE(Cell(3, ImportDialog::kStatusColumn),
             QStringLiteral("left out: Location \"200\" is not a channel of this radio (1 to 128)"));
    // Setting the placement in code also updates the radio button and the spin box. From 128
    // leaves room for one row only, so the second row would reach 129.
    dialog->SetPlacement({Placement::From, 128});
    QVERIFY(dialog->PlacementButton(Placement::From)->isChecked());
    QCOMPARE(dialog->FirstChannel()->value(), 128);
    QCOMPARE(Cell(1, ImportDialog::kStatusColumn), QStringLiteral("left out: it would land past channel 128"));
    QCOMPARE(Cell(1, ImportDialog::kChannelColumn), QStringLiteral("—"));
  }

  void listWithoutRows() {
    // A header line and nothing else gives zero rows.
    Open("Frequency\r\n");
    QCOMPARE(dialog->Table()->model()->rowCount(), 0);
    QCOMPARE(dialog->Summary()->text(), QStringLiteral("0 rows: 0 taken as they are, 0 changed, 0 left out."));
    // With no rows there is no current row, so the details label stays empty.
    QVERIFY(dialog->Details()->text().isEmpty());
    // Even with nothing to import, ReplaceAll still counts the three channels it would empty.
    dialog->SetPlacement({Placement::ReplaceAll});
    QCOMPARE(dialog->Summary()->text(), QStringLiteral("0 rows: 0 taken as they are, 0 changed, 0 left out. "
                                                       "Channels in use now that are emptied first: 3."));
  }
};

QTEST_MAIN(ImportDialogTest)
#include "import_dialog_test.moc"
