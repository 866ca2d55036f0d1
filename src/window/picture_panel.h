#pragma once
// A sunken panel that shows a picture stretched over its whole inside, or a caption
// while it has none.
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QSize>

class QLabel;
class QMenu;

namespace sw2 {

class PicturePanel : public QFrame {
  Q_OBJECT

 public:
  static constexpr QSize kPanelSize{195, 152};
  // The inside of the one-pixel bevel, where the picture goes.
  static constexpr QSize kImageAreaSize{193, 150};

  explicit PicturePanel(QWidget* parent = nullptr);

  // The text shown centred while there is no picture.
  void setCaption(const QString& caption);
  QString caption() const;

  // Shows `picture` over the whole image area, smoothly stretched to the area's device pixels
  // when its size differs from them (a scaled screen; proportions are not kept). The caption is
  // hidden behind it. `source` names where the picture came from, so that showing the same one
  // again can be skipped.
  void setPicture(const QImage& picture, const QString& source = QString());
  // Removes the picture; the caption shows again.
  void clearPicture();
  bool hasPicture() const;
  QImage picture() const;
  // The `source` given with the picture shown; empty while there is none.
  QString pictureSource() const;

  // The child widget that shows the picture: it fills the inside of the bevel and carries
  // its own tooltip.
  QWidget* imageArea() const;

  // The menu a right click on the image area opens at the cursor; null opens none. The
  // panel does not own it.
  void setPopupMenu(QMenu* menu);

 signals:
  // A double click anywhere inside the panel.
  void doubleClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  class ImageArea;

  // Both children cover the inside of the bevel.
  void placeChildren();

  QLabel* captionLabel_;
  ImageArea* imageArea_;
  QString source_;
};

}  // namespace sw2
