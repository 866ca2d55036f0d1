#include "window/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace sw2 {
namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// Message texts use CR LF line breaks; Qt draws the CR, so show plain line feeds.
QString ForDisplay(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

QString ToQtFilter(const QString& filter) {
  const qsizetype bar = filter.indexOf(u'|');
  if (bar < 0) return filter;
  const QString description = filter.left(bar);
  const QString pattern = filter.mid(bar + 1);
  if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))) return description;
  return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

void QtDialogs::ShowError(const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Critical, title, ForDisplay(message), QMessageBox::Ok, Owner());
  box.exec();
}

void QtDialogs::ShowMessage(const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, title, ForDisplay(message), QMessageBox::Ok, Owner());
  box.exec();
}

void QtDialogs::ShowInformation(const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Information, title, ForDisplay(message), QMessageBox::Ok, Owner());
  box.exec();
}

std::optional<QString> QtDialogs::InputBox(const QString& caption, const QString& prompt,
                                           const QString& initial) {
  bool accepted = false;
  const QString answer =
      QInputDialog::getText(Owner(), caption, prompt, QLineEdit::Normal, initial, &accepted);
  if (!accepted) return std::nullopt;
  return answer;
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogSettings& settings) {
  QFileDialog dialog(Owner(), settings.title, settings.initialFolder, ToQtFilter(settings.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!settings.fileName.isEmpty()) dialog.selectFile(settings.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::SaveFile(const FileDialogSettings& settings) {
  QFileDialog dialog(Owner(), settings.title, settings.initialFolder, ToQtFilter(settings.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!settings.fileName.isEmpty()) dialog.selectFile(settings.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void QtDialogs::ShowModal(QDialog& dialog) { dialog.exec(); }

}  // namespace sw2
