/*
 * Builds the port dialog with eight COM radio buttons, OK, Cancel, a search check box and
 * Diagnose, which shows the cable report. The constructor closes the app's port and then probes
 * each port, disabling buttons for ports that are excluded or fail to open. The check box is
 * stored on every click. accept stores a changed port and refreshes the status-bar port text.
 */
#include "app/port_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/cadrel_app.h"
#include "app/diagnostics.h"
#include "editors/ctrl_ids.h"
#include "lang/text_keys.h"
#include "link/connect.h"
#include "link/port_info.h"
#include "link/port_map.h"

namespace tq940::gui {

PortDialog::PortDialog(CCadrelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("Communication Port"));
  SetDialogNumber(this, kDialogNumber);

  auto* group = new QGroupBox(QStringLiteral("通信端口"), this);
  SetCtrlId(group, rid::port::kGroup);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(24);
  for (int n = 1; n <= kButtons; ++n) {
    auto* b = new QRadioButton(QStringLiteral("COM%1").arg(n), group);
    SetCtrlId(b, rid::port::ComButton(n));
    // The buttons fill four rows per column: COM1-4 go in column 0 and COM5-8 in column 1, so COM6
    // sits at row 1, column 1.
    grid->addWidget(b, (n - 1) % 4, (n - 1) / 4);
    ports_[n - 1] = b;
  }
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  SetCtrlId(ok, rid::kOk);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  SetCtrlId(cancel, rid::kCancel);
  search_ = new QCheckBox(QStringLiteral("搜索端口"), this);
  SetCtrlId(search_, rid::port::kSearch);
  diagnose_ = new QPushButton(QStringLiteral("Diagnose..."), this);
  SetCtrlId(diagnose_, rid::port::kDiagnose);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(diagnose_, &QPushButton::clicked, this, [this] { ShowCableReport(app_, this); });

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  buttons->addWidget(diagnose_);
  auto* top = new QHBoxLayout;
  top->addWidget(group, 1);
  top->addSpacing(8);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(search_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  TranslateDialog(this, kDialogNumber, app_.Lang());

  AppSettings& settings = app.Settings();
  const int com = settings.Com();
  SerialPort& port = app.Port();
  // The port is closed before the probe loop, which opens and closes each port through this same
  // object; it stays closed afterwards.
  port.Close();
  for (int n = 1; n <= kButtons; ++n) {
    QRadioButton* b = ports_[n - 1];
    // A stored port outside 1..8 leaves no button checked.
    if (n == com) b->setChecked(true);
    const std::string device = PortDevice(n, settings.SettingsPath());
    // With its USB socket, so that two alike cables can be told apart.
    b->setToolTip(QString::fromStdString(PortDescription(device, port.SystemRoot())));
    // Never the system console or a ttyS port without a UART.
    if (ProbeExclusionOf(device, port.SystemRoot()) == ProbeExclusion::None && port.Open(n, kLineBaud))
      port.Close();
    else
      b->setEnabled(false);
  }
  search_->setChecked(settings.SearchComChecked());
  connect(search_, &QCheckBox::clicked, this,
          [this](bool on) { app_.CheckStored(app_.Settings().StoreSearchCom(on)); });
}

void PortDialog::accept() {
  AppSettings& settings = app_.Settings();
  for (int n = 1; n <= kButtons; ++n) {
    if (!ports_[n - 1]->isChecked()) continue;
    // Picking the port already stored changes nothing and leaves the port alone; with no button
    // checked nothing is stored.
    if (n != settings.Com()) {
      app_.Port().Close();
      app_.CheckStored(settings.StoreCom(n));
    }
    break;
  }
  // The pane is refreshed from the settings, so after a failed store it still shows the stored
  // port.
  app_.SetPortText(settings.Com());
  QDialog::accept();
}

}  // namespace tq940::gui
