// The compare dialog (170): what the document changes against a file or a
// radio, as a list that can be copied as text. It only shows; nothing in
// it changes the document.
#pragma once

#include <QDialog>
#include <vector>

#include "lang/text_keys.h"
#include "rules/compare.h"

class QLabel;
class QPushButton;

namespace tq940 {
class Language;
}

namespace tq940::gui {

class DifferencesView;

// Where the other side of a comparison came from.
enum class CompareSource { File, Radio };

class CompareDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDialogNumber = rid::compare::kDialog;

  // `differences` run from the other side (`source`) to the document;
  // `where` names it (the file's path; empty for the radio).
  CompareDialog(const Language& lang, CompareSource source, const QString& where,
                std::vector<Difference> differences, QWidget* parent);

  QLabel* Intro() const { return intro_; }
  DifferencesView* Differences() const { return view_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLabel* intro_;
  DifferencesView* view_;
  QPushButton* ok_;
};

}  // namespace tq940::gui
