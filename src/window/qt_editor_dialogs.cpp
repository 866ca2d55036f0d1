#include "window/qt_editor_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include "window/fit_on_screen.h"
#include "window/form_exit_splash.h"
#include "window/game_chooser.h"
#include "window/native_path.h"
#include "window/race_progress_dialog.h"
#include "window/restore_dialog.h"

namespace sw2 {
namespace {


QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

QWidget* Owner() { return QApplication::activeWindow(); }

// The room a caption bar takes beside its text: the icon, the close button and margins.
constexpr int kCaptionButtonsWidth = 110;

bool HasWildcard(const QString& text) { return text.contains(u'*') || text.contains(u'?'); }

// A file dialog in which a name with a wildcard is a filter, not a file: "*.bak" typed in
// the name field and confirmed shows only the matching files and keeps the dialog open, and
// "saves/*.bak" goes to that folder first. Nothing else of the dialog changes.
class FilteringFileDialog : public QFileDialog {
 public:
  FilteringFileDialog(QWidget* owner, const FileDialogSettings& settings)
      : QFileDialog(owner, Text(settings.title), PathText(settings.initialFolder), ToQtFilter(Text(settings.filter))) {
    ListenToNameField();
  }

  void accept() override {
    if (ApplyTypedFilter()) return;
    QFileDialog::accept();
  }

  // The chosen file as the system's bytes, or nothing.
  std::optional<std::string> Chosen() const {
    const QList<QUrl> urls = selectedUrls();
    if (result() != QDialog::Accepted || urls.isEmpty()) return std::nullopt;
    return PathBytes(PathText(LocalPathOfUrl(urls.constFirst())));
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

std::optional<std::string> RunFileDialog(const FileDialogSettings& settings, QFileDialog::AcceptMode mode,
                                     QFileDialog::FileMode fileMode) {
  FilteringFileDialog dialog(Owner(), settings);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(fileMode);
  if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!settings.fileName.empty()) dialog.selectFile(Text(settings.fileName));
  dialog.exec();
  return dialog.Chosen();
}

// Message texts use CR LF line breaks; Qt draws the CR, so show plain line feeds.
QString ForDisplay(const std::u16string& message) {
  QString text = Text(message);
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Shows `dialog` fitted to its screen; true when it was accepted.
bool RunModal(QDialog& dialog) {
  FitOnScreen(dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

QString ToQtFilter(const QString& filter) {
  const qsizetype bar = filter.indexOf(u'|');
  if (bar < 0) return filter;
  const QString description = filter.left(bar);
  const QString pattern = filter.mid(bar + 1);
  if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))) return description;
  return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

void QtEditorDialogs::ShowError(const std::u16string& title, const std::u16string& message) {
  QMessageBox box(QMessageBox::Critical, Text(title), ForDisplay(message), QMessageBox::Ok, Owner());
  box.exec();
}

void QtEditorDialogs::ShowMessage(const std::u16string& title, const std::u16string& message) {
  QMessageBox box(QMessageBox::NoIcon, Text(title), ForDisplay(message), QMessageBox::Ok, Owner());
  box.exec();
}

void QtEditorDialogs::ShowInformation(const std::u16string& title, const std::u16string& message) {
  QMessageBox box(QMessageBox::Information, Text(title), ForDisplay(message), QMessageBox::Ok, Owner());
  box.exec();
}

bool QtEditorDialogs::Ask(const std::u16string& title, const std::u16string& question, DefaultAnswer defaultAnswer) {
  QMessageBox box(QMessageBox::Question, Text(title), ForDisplay(question), QMessageBox::Yes | QMessageBox::No,
                  Owner());
  box.setDefaultButton(defaultAnswer == DefaultAnswer::kYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

UnpatchedAnswer QtEditorDialogs::AskPatchDiscardCancel(const std::u16string& title, const std::u16string& question) {
  QMessageBox box(QMessageBox::Question, Text(title), ForDisplay(question), QMessageBox::NoButton, Owner());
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

std::optional<std::u16string> QtEditorDialogs::InputBox(const std::u16string& caption, const std::u16string& prompt,
                                                        const std::u16string& initial) {
  QInputDialog dialog(Owner());
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setWindowTitle(Text(caption));
  dialog.setLabelText(Text(prompt));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(Text(initial));
  // The caption bar shows the whole caption beside its close button and icon.
  const QFontMetrics captionFont(QApplication::font());
  dialog.setMinimumWidth(captionFont.horizontalAdvance(Text(caption)) + kCaptionButtonsWidth);
  FitOnScreen(dialog);
  // Typing replaces the name shown; the arrow keys mend it.
  if (auto* field = dialog.findChild<QLineEdit*>()) field->selectAll();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdU16String();
}

std::optional<std::string> QtEditorDialogs::OpenFile(const FileDialogSettings& settings) {
  return RunFileDialog(settings, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<std::string> QtEditorDialogs::SaveFile(const FileDialogSettings& settings) {
  return RunFileDialog(settings, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

std::optional<int> QtEditorDialogs::ChooseGame(const std::u16string& title, const std::u16string& prompt,
                                               const std::vector<GameChoice>& choices) {
  GameChooser chooser(Owner(), Text(title), Text(prompt), choices);
  RunModal(chooser);
  return chooser.Answer();
}

bool QtEditorDialogs::ShowRaceProgress(RaceProgressForm& form) {
  RaceProgressDialog dialog(form, owner_);
  dialog.FitGroupsInto(RoomOnScreen(dialog).width());
  return RunModal(dialog);
}

bool QtEditorDialogs::ShowRestore(RestoreForm& form) {
  RestoreDialog dialog(form, owner_);
  return RunModal(dialog);
}

void QtEditorDialogs::ShowExitSplash() {
  TFormExitSplash splash;
  RunModal(splash);
}

}  // namespace sw2
