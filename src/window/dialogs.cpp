#include "window/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>

#include "window/fit_on_screen.h"
#include "window/game_chooser.h"
#include "window/native_path.h"

namespace sw2 {
namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// The room a caption bar takes beside its text: the icon, the close button and margins.
constexpr int kCaptionButtonsWidth = 110;

bool HasWildcard(const QString& text) { return text.contains(u'*') || text.contains(u'?'); }

// A file dialog in which a name with a wildcard is a filter, not a file: "*.bak" typed in
// the name field and confirmed shows only the matching files and keeps the dialog open, and
// "saves/*.bak" goes to that folder first. Nothing else of the dialog changes.
class FilteringFileDialog : public QFileDialog {
 public:
  FilteringFileDialog(QWidget* owner, const QtFileDialogSettings& settings)
      : QFileDialog(owner, settings.title, settings.initialFolder, ToQtFilter(settings.filter)) {
    ListenToNameField();
  }

  void accept() override {
    if (ApplyTypedFilter()) return;
    QFileDialog::accept();
  }

  // The chosen file as the system's bytes carried in a QString, or nothing.
  std::optional<QString> Chosen() const {
    const QList<QUrl> urls = selectedUrls();
    if (result() != QDialog::Accepted || urls.isEmpty()) return std::nullopt;
    return PathText(LocalPathOfUrl(urls.constFirst()));
  }

 protected:
  void showEvent(QShowEvent* event) override {
    ListenToNameField();  // in case the dialog made its widgets only now
    QFileDialog::showEvent(event);
  }

 private:
  // The widget dialog's own name field; a desktop's dialog, shown in its place, has none here.
  QLineEdit* NameField() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

  // The Open button stays disabled for a name no file has, so Enter in the field is the one
  // way a filter typed into an open dialog can arrive.
  void ListenToNameField() {
    QLineEdit* field = NameField();
    if (!field || field == listened_) return;
    connect(field, &QLineEdit::returnPressed, this, [this] { ApplyTypedFilter(); });
    listened_ = field;
  }

  // Applies the typed name as a filter when it holds a wildcard; false when it holds none.
  bool ApplyTypedFilter() {
    QLineEdit* field = NameField();
    auto* model = findChild<QFileSystemModel*>();
    if (!field || !model || !HasWildcard(field->text())) return false;
    const QString typed = field->text();
    const qsizetype slash = typed.lastIndexOf(u'/');
    if (slash >= 0) setDirectory(directory().absoluteFilePath(typed.left(slash + 1)));
    const QString pattern = typed.mid(slash + 1);
    // Several patterns may be given, apart by ';' or blanks.
    model->setNameFilters(pattern.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts));
    field->setText(pattern);
    return true;
  }

  QPointer<QLineEdit> listened_;
};

std::optional<QString> RunFileDialog(const QtFileDialogSettings& settings, QFileDialog::AcceptMode mode,
                                     QFileDialog::FileMode fileMode) {
  FilteringFileDialog dialog(Owner(), settings);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(fileMode);
  if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!settings.fileName.isEmpty()) dialog.selectFile(settings.fileName);
  dialog.exec();
  return dialog.Chosen();
}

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

bool QtDialogs::Ask(const QString& title, const QString& question, DefaultAnswer defaultAnswer) {
  QMessageBox box(QMessageBox::Question, title, ForDisplay(question), QMessageBox::Yes | QMessageBox::No, Owner());
  box.setDefaultButton(defaultAnswer == DefaultAnswer::kYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

UnpatchedAnswer QtDialogs::AskPatchDiscardCancel(const QString& title, const QString& question) {
  QMessageBox box(QMessageBox::Question, title, ForDisplay(question), QMessageBox::NoButton, Owner());
  QPushButton* patch = box.addButton(QStringLiteral("Patch"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  // Enter keeps the edits; Escape and the close button change nothing.
  box.setDefaultButton(patch);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == patch) return UnpatchedAnswer::kPatch;
  if (box.clickedButton() == discard) return UnpatchedAnswer::kDiscard;
  return UnpatchedAnswer::kCancel;
}

std::optional<QString> QtDialogs::InputBox(const QString& caption, const QString& prompt,
                                           const QString& initial) {
  QInputDialog dialog(Owner());
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(initial);
  // The caption bar shows the whole caption beside its close button and icon.
  const QFontMetrics captionFont(QApplication::font());
  dialog.setMinimumWidth(captionFont.horizontalAdvance(caption) + kCaptionButtonsWidth);
  FitOnScreen(dialog);
  // Typing replaces the name shown; the arrow keys mend it.
  if (auto* field = dialog.findChild<QLineEdit*>()) field->selectAll();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> QtDialogs::OpenFile(const QtFileDialogSettings& settings) {
  return RunFileDialog(settings, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<QString> QtDialogs::SaveFile(const QtFileDialogSettings& settings) {
  return RunFileDialog(settings, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

void QtDialogs::ShowModal(QDialog& dialog) {
  FitOnScreen(dialog);
  dialog.exec();
}

std::optional<int> QtDialogs::ChooseGame(const QString& title, const QString& prompt,
                                         const std::vector<QtGameChoice>& choices) {
  GameChooser chooser(Owner(), title, prompt, choices);
  FitOnScreen(chooser);
  chooser.exec();
  return chooser.Answer();
}

}  // namespace sw2
