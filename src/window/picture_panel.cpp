#include "window/picture_panel.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace sw2 {

// Lies over the caption and paints nothing while it has no picture, so the caption shows
// through; it still answers with its tooltip and menu then.
class PicturePanel::ImageArea : public QWidget {
 public:
  using QWidget::QWidget;

  QImage picture;
  // The picture smoothly scaled to the area's device pixels, made when it is first drawn at a
  // size other than its own (a scaled screen) and kept until the picture or that size changes.
  QImage scaled;
  // Becomes null by itself when the menu is deleted elsewhere; contextMenuEvent then acts as if
  // none had been set.
  QPointer<QMenu> popupMenu;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    if (picture.isNull()) {
      return;
    }
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (picture.size() == pixels) {
      painter.drawImage(rect(), picture);
      return;
    }
    if (scaled.size() != pixels) {
      scaled = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      scaled.setDevicePixelRatio(ratio);
    }
    painter.drawImage(QPoint(0, 0), scaled);
  }

  // The panel hears of it as of a double click on its caption.
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->ignore(); }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (!popupMenu) {
      event->ignore();
      return;
    }
    event->accept();
    popupMenu->exec(event->globalPos());
  }
};

PicturePanel::PicturePanel(QWidget* parent)
    : QFrame(parent), captionLabel_(new QLabel(this)), imageArea_(new ImageArea(this)) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  captionLabel_->setAlignment(Qt::AlignCenter);
  captionLabel_->setTextFormat(Qt::PlainText);
  imageArea_->setContextMenuPolicy(Qt::DefaultContextMenu);
  imageArea_->raise();
  resize(kPanelSize);
  // A widget not yet shown gets its resize event only when shown, so the children are placed here
  // too.
  placeChildren();
}

void PicturePanel::setCaption(const QString& caption) { captionLabel_->setText(caption); }

QString PicturePanel::caption() const { return captionLabel_->text(); }

void PicturePanel::setPicture(const QImage& picture, const QString& source) {
  imageArea_->picture = picture;
  imageArea_->scaled = QImage();
  source_ = picture.isNull() ? QString() : source;
  captionLabel_->setVisible(picture.isNull());
  imageArea_->update();
}

void PicturePanel::clearPicture() { setPicture(QImage()); }

bool PicturePanel::hasPicture() const { return !imageArea_->picture.isNull(); }

QImage PicturePanel::picture() const { return imageArea_->picture; }

QString PicturePanel::pictureSource() const { return source_; }

QWidget* PicturePanel::imageArea() const { return imageArea_; }

void PicturePanel::setPopupMenu(QMenu* menu) { imageArea_->popupMenu = menu; }

void PicturePanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placeChildren();
}

void PicturePanel::placeChildren() {
  captionLabel_->setGeometry(contentsRect());
  imageArea_->setGeometry(contentsRect());
}

void PicturePanel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit doubleClicked();
}

}  // namespace sw2
