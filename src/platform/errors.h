#pragma once
// The failures the program raises and shows in its error box. Each carries its exact text
// from where it arises; the window only shows it.
#include <stdexcept>
#include <string>

namespace sw2 {

// Base of every failure shown to the user. Messages are UTF-8.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation failed. `code` is the system's error code for the cause.
class IoError : public Error {
 public:
  IoError(int code, const std::string& message) : Error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A text could not be read as a number.
class ConversionError : public Error {
 public:
  using Error::Error;
};

// A named resource carried in the executable does not exist.
class ResourceNotFoundError : public Error {
 public:
  explicit ResourceNotFoundError(const std::string& name) : Error("Resource " + name + " not found") {}
};

// A list was asked for an entry that it does not have.
class ListIndexError : public Error {
 public:
  explicit ListIndexError(long long index)
      : Error("List index out of bounds (" + std::to_string(index) + ")") {}
};

// A picture could not be decoded; `code` is the decoder's message code.
class JpegError : public Error {
 public:
  explicit JpegError(int code) : Error("JPEG error #" + std::to_string(code)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The text for the error box: a full stop is appended when the message's last character
// sorts after "." (so "Disk full" gets one; "... folder !" and "... (-1)" do not).
std::string FormatErrorBoxMessage(const std::string& message);

}  // namespace sw2
