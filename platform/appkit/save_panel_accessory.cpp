#include "platform/appkit/save_panel_accessory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/appkit/modal_owner.h"

namespace platform::appkit {

namespace {

// The file dialog whose accept asks the delegate before it closes.
class AccessoryFileDialog final : public QFileDialog {
 public:
  AccessoryFileDialog(const AccessorySavePanelOptions& options, AccessorySavePanelResult& result)
      : QFileDialog(nullptr, QString::fromStdString(options.title), QString::fromStdString(options.directory.string())),
        options_(options),
        result_(result) {
    setOption(QFileDialog::DontUseNativeDialog);
    // The delegate asks about replacing files itself.
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (!options.requiredExtension.empty()) setDefaultSuffix(QString::fromStdString(options.requiredExtension));
    if (!options.suggestedName.empty()) selectFile(QString::fromStdString(options.suggestedName));
    addAccessory();
    if (options.minimumWidth > 0 && width() < options.minimumWidth) resize(options.minimumWidth, height());
    setWindowModality(Qt::ApplicationModal);
  }

  AccessoryState state() const {
    AccessoryState state;
    for (const QComboBox* popUp : popUps_) state.popUps.push_back(popUp->currentIndex());
    for (const QCheckBox* box : checkBoxes_) state.checkBoxes.push_back(box->isChecked());
    return state;
  }

  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return;
    const QFileInfo chosen(files.front());
    // A folder typed as the name is entered, as the panel does by itself.
    if (chosen.isDir()) {
      QFileDialog::accept();
      return;
    }
    const std::string fileName = chosen.fileName().toStdString();
    if (options_.isValidFilename && !options_.isValidFilename(fileName)) return;
    std::optional<std::string> taken = fileName;
    if (options_.userEnteredFilename)
      taken = options_.userEnteredFilename(std::filesystem::path(chosen.absolutePath().toStdString()) / fileName);
    if (!taken) return;
    result_.confirmed = true;
    result_.directory = chosen.absolutePath().toStdString();
    result_.fileName = *taken;
    QDialog::accept();
  }

 private:
  void addAccessory() {
    auto* accessory = new QWidget(this);
    accessory->setObjectName("accessoryView");
    auto* column = new QVBoxLayout(accessory);
    column->setContentsMargins(0, 6, 0, 0);
    if (!options_.message.empty()) {
      auto* message = new QLabel(QString::fromStdString(options_.message), accessory);
      message->setObjectName("accessoryMessage");
      message->setTextFormat(Qt::PlainText);
      message->setWordWrap(true);
      column->addWidget(message);
    }
    auto* controls = new QHBoxLayout();
    for (size_t i = 0; i < options_.popUps.size(); ++i) {
      const AccessoryPopUp& wanted = options_.popUps[i];
      if (!wanted.label.empty()) {
        auto* label = new QLabel(QString::fromStdString(wanted.label), accessory);
        label->setTextFormat(Qt::PlainText);
        controls->addWidget(label);
      }
      auto* popUp = new QComboBox(accessory);
      popUp->setObjectName(QStringLiteral("popUp%1").arg(i));
      for (const std::string& item : wanted.items) popUp->addItem(QString::fromStdString(item));
      popUp->setCurrentIndex(wanted.selected);
      connect(popUp, &QComboBox::currentIndexChanged, this, [this] { controlsChanged(); });
      popUps_.push_back(popUp);
      controls->addWidget(popUp);
    }
    controls->addStretch(1);
    column->addLayout(controls);
    auto* boxes = new QHBoxLayout();
    for (size_t i = 0; i < options_.checkBoxes.size(); ++i) {
      const AccessoryCheckBox& wanted = options_.checkBoxes[i];
      auto* box = new QCheckBox(QString::fromStdString(wanted.title), accessory);
      box->setObjectName(QStringLiteral("checkBox%1").arg(i));
      box->setChecked(wanted.on);
      box->setEnabled(wanted.enabled);
      connect(box, &QCheckBox::toggled, this, [this] { controlsChanged(); });
      checkBoxes_.push_back(box);
      boxes->addWidget(box);
    }
    boxes->addStretch(1);
    column->addLayout(boxes);
    // The non-native panel lays itself out on a grid; the accessory takes a
    // row of its own under everything else.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
      grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
  }

  void controlsChanged() {
    if (!options_.controlsChanged) return;
    const std::string extension = options_.controlsChanged(state());
    if (extension.empty()) return;
    const QString previous = defaultSuffix();
    const QString next = QString::fromStdString(extension);
    setDefaultSuffix(next);
    // A name that shows the old required extension shows the new one.
    if (auto* nameField = findChild<QLineEdit*>("fileNameEdit")) {
      QString name = nameField->text();
      if (!previous.isEmpty() && name.endsWith("." + previous)) {
        name.chop(previous.size());
        nameField->setText(name + next);
      }
    }
  }

  const AccessorySavePanelOptions& options_;
  AccessorySavePanelResult& result_;
  std::vector<QComboBox*> popUps_;
  std::vector<QCheckBox*> checkBoxes_;
};

}  // namespace

AccessorySavePanelResult runSavePanelWithAccessory(const AccessorySavePanelOptions& options) {
  AccessorySavePanelResult result;
  AccessoryFileDialog dialog(options, result);
  if (runOwnedDialog(dialog) != QDialog::Accepted) result.confirmed = false;
  result.state = dialog.state();
  if (!result.confirmed) {
    result.directory = dialog.directory().absolutePath().toStdString();
    result.fileName.clear();
  }
  return result;
}

}  // namespace platform::appkit
