#include "platform/appkit/panels.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "platform/appkit/modal_owner.h"

namespace platform::appkit {

namespace {

QString filterFor(const std::vector<std::string>& extensions) {
  if (extensions.empty()) return {};
  QStringList patterns;
  for (const auto& extension : extensions) patterns << QStringLiteral("*.") + QString::fromStdString(extension);
  return patterns.join(' ');
}

QStringList nameFilters(const std::vector<FileFilter>& filters) {
  QStringList entries;
  for (const auto& filter : filters) {
    const QString patterns = filter.extensions.empty() ? QStringLiteral("*") : filterFor(filter.extensions);
    entries << QString::fromStdString(filter.name) + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return entries;
}

bool hasAllowedExtension(const std::filesystem::path& path, const std::vector<std::string>& extensions) {
  if (extensions.empty()) return true;
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (const auto& allowed : extensions)
    if (QString::fromStdString(allowed).compare(QString::fromStdString(extension), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// An open dialog that takes the document folders (packages) confirmed in it
// as chosen files: the stock dialog would enter them.
class PackageOpenDialog final : public QFileDialog {
 public:
  PackageOpenDialog(const QString& title, const QString& directory) : QFileDialog(nullptr, title, directory) {}
  // Answers the packages to choose, none when the confirmation is an
  // ordinary one.
  std::function<std::vector<std::filesystem::path>(const QStringList& confirmed)> packagesIn;
  std::vector<std::filesystem::path> chosenPackages;

  void accept() override {
    if (packagesIn) {
      QStringList confirmed = selectedFiles();
      // A path typed into the name field counts as the user wrote it.
      if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && !name->text().isEmpty())
        confirmed = {QDir(directory()).absoluteFilePath(name->text())};
      chosenPackages = packagesIn(confirmed);
      if (!chosenPackages.empty()) {
        QDialog::done(QDialog::Accepted);
        return;
      }
    }
    QFileDialog::accept();
  }
};

}  // namespace

std::optional<std::vector<std::filesystem::path>> runOpenPanel(const OpenPanelOptions& options) {
  PackageOpenDialog dialog(QString::fromStdString(options.title), QString::fromStdString(options.directory.string()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(options.choosesFolders              ? QFileDialog::Directory
                     : options.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
  if (!options.message.empty()) dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(options.message));
  const QString filter = filterFor(options.allowedExtensions);
  if (!options.filters.empty()) dialog.setNameFilters(nameFilters(options.filters));
  else if (!filter.isEmpty()) dialog.setNameFilter(filter);
  std::vector<std::filesystem::path> chosen;
  if (options.treatsPackagesAsFiles && !options.choosesFolders) {
    dialog.packagesIn = [&options](const QStringList& confirmed) {
      std::vector<std::filesystem::path> packages;
      for (const QString& entry : confirmed) {
        const std::filesystem::path path = entry.toStdString();
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec) && hasAllowedExtension(path, options.allowedExtensions))
          packages.push_back(path);
      }
      return packages;
    };
    // A document folder is opened by choosing it, not by entering it.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, [&](const QString& directory) {
      const std::filesystem::path path = directory.toStdString();
      if (!hasAllowedExtension(path, options.allowedExtensions)) return;
      chosen = {path};
      static_cast<QDialog&>(dialog).QDialog::done(QDialog::Accepted);
    });
  }
  if (runOwnedDialog(dialog) != QDialog::Accepted) return std::nullopt;
  if (!dialog.chosenPackages.empty()) return dialog.chosenPackages;
  if (!chosen.empty()) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.emplace_back(file.toStdString());
  if (chosen.empty()) return std::nullopt;
  return chosen;
}

std::optional<std::filesystem::path> runSavePanel(const SavePanelOptions& options) {
  QFileDialog dialog(nullptr, QString::fromStdString(options.title), QString::fromStdString(options.directory.string()));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!options.suggestedName.empty()) dialog.selectFile(QString::fromStdString(options.suggestedName));
  if (!options.requiredExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(options.requiredExtension));
  if (!options.filters.empty()) dialog.setNameFilters(nameFilters(options.filters));
  if (runOwnedDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

}  // namespace platform::appkit
