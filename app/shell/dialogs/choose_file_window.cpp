#include "app/shell/dialogs/choose_file_window.h"

#include "app/shell/dialogs/field_values.h"

using namespace platform::appkit;

namespace {

constexpr Size kContentSize{620, 320};

}  // namespace

SvChooseFileWindow::SvChooseFileWindow(SvDlogChooseFile& chooser)
    : SvDialogWindow(kContentSize, "Choose File"), m_chooser(chooser) {
  setFrameName("ChooseFile");
  SvFormLayout layout(content(), 14, 12, 0, kContentSize.width - 28);
  layout.label(chooser.headerText());
  content().addSubview(std::make_unique<Label>(Rect{{14, layout.top() + 2}, {kContentSize.width - 28, 20}},
                                               chooser.messageText(), Font{}, Color{0.1, 0.1, 0.1, 1.0}));
  const double top = layout.top() + 30;
  candidates = content().addSubview(std::make_unique<CheckTableView>(
      Rect{{14, top}, {kContentSize.width - 28, kContentSize.height - top - 56}},
      std::vector<CheckTableView::Column>{
          {SvDlogChooseFile::kPathColumn, "File", CheckTableView::ColumnKind::text, kContentSize.width - 32}}));
  std::vector<std::vector<CheckTableView::Cell>> rows;
  for (int row = 0; row < chooser.numberOfRows(); ++row)
    rows.push_back({{chooser.objectValue(SvDlogChooseFile::kPathColumn, row).value_or(""), false, true}});
  candidates->setRows(rows);
  candidates->setSelectionHandler([this] { updateChooseButton(); });
  okButton()->setTitle("Choose");
  // Choosing needs a row: nothing is chosen for the user.
  updateChooseButton();
  setCloseAction(0, [this] { m_chooser.doCancelButton(); });
}

void SvChooseFileWindow::updateChooseButton() { okButton()->setEnabled(candidates->selectedRows().size() == 1); }

void SvChooseFileWindow::run() {
  m_chooser.doCancelButton();
  runModal();
}

void SvChooseFileWindow::doOk() {
  const auto selected = candidates->selectedRows();
  if (selected.size() != 1) {
    SvDialogBeep();
    return;
  }
  m_chooser.doChooseButton(static_cast<int>(selected.front()));
  endModal(1);
}

void SvChooseFileWindow::doCancel() {
  m_chooser.doCancelButton();
  endModal(0);
}
