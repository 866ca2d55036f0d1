/*
 * Completes error box text, comparing bytes unsigned so that UTF-8 endings get the full stop.
 */
#include "platform/errors.h"

namespace sw2 {

std::string FormatErrorBoxMessage(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace sw2
