// The differences between two documents as a list the user can read in
// columns (what, before, after) and copy as text: shared by the compare
// dialogs and the preview of a write. "Before" is always the other side
// (the file compared with, the radio) and "after" the document, so a list
// reads as what the document changes, or what writing it would change.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "rules/compare.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tq940 {
class Language;
}

namespace tq940::gui {

class DifferencesView : public QWidget {
  Q_OBJECT
 public:
  enum Column { kWhat, kBefore, kAfter, kColumns };

  // beforeTitle, afterTitle: the headings of the two value columns.
  DifferencesView(const Language& lang, std::vector<Difference> differences, const QString& beforeTitle,
                  const QString& afterTitle, QWidget* parent);

  QTreeWidget* List() const { return list_; }
  // "No differences.", shown instead of the list when there are none.
  QLabel* NoneLabel() const { return none_; }
  QPushButton* CopyButton() const { return copy_; }
  // The lines that Copy puts on the clipboard (DifferencesText).
  QString Text() const;

 public slots:
  void CopyToClipboard();

 private:
  const Language& lang_;
  std::vector<Difference> differences_;
  QTreeWidget* list_;
  QLabel* none_;
  QPushButton* copy_;
};

}  // namespace tq940::gui
