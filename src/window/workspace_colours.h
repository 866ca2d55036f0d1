#pragma once
// The light grey of the application workspace behind the controls of the main window and the
// exit splash. The grey is fixed, so the text drawn straight on it (labels, check boxes, the
// status bar) is fixed too: dark text, readable under a dark colour scheme as well. The
// controls with a face of their own (boxes, lists, buttons) keep the scheme's colours.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace sw2 {

inline const QColor kWorkspaceGrey(0xAB, 0xAB, 0xAB);
inline const QColor kWorkspaceText(0x00, 0x00, 0x00);
inline const QColor kWorkspaceDisabledText(0x4A, 0x4A, 0x4A);
// The light face of a read-only field, with the same dark text.
inline const QColor kLightFace(0xE3, 0xE3, 0xE3);

// Gives `window` the workspace grey with dark text, which its children inherit.
inline void UseWorkspaceColours(QWidget& window) {
  QPalette colours = window.palette();
  colours.setColor(QPalette::Window, kWorkspaceGrey);
  colours.setColor(QPalette::WindowText, kWorkspaceText);
  colours.setColor(QPalette::Disabled, QPalette::WindowText, kWorkspaceDisabledText);
  window.setPalette(colours);
  window.setAutoFillBackground(true);
}

// Gives a read-only field the light face with dark text.
inline void UseLightFace(QWidget& field) {
  QPalette colours = field.palette();
  colours.setColor(QPalette::Base, kLightFace);
  colours.setColor(QPalette::Text, kWorkspaceText);
  field.setPalette(colours);
}

}  // namespace sw2
