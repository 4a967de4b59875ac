#pragma once
// The one failure type of the platform and store layers: an error number and its text,
// as the windows log them (3024 file not found, 3044 path not valid, 3021 no current row, ...).
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
  public:
    AppError(int number, const QString& text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text) {}
    int number() const noexcept { return number_; }
    const QString& text() const noexcept { return text_; }

  private:
    int number_;
    QString text_;
};

// Error numbers used across the program.
namespace err {
constexpr int NoCurrentRecord = 3021;
constexpr int UpdateWithoutEdit = 3020;
constexpr int FileNotFound = 3024;
constexpr int ReadOnly = 3027;
constexpr int InvalidPath = 3044;
constexpr int CouldNotOpen = 3051;
constexpr int Locked = 3218;
constexpr int ItemNotFound = 3265;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167; // the row was deleted (at another workstation) while shown
constexpr int ConnectionLost = 3151; // the database server's connection broke
constexpr int Unrecognized = 3343;
constexpr int ConversionError = 3421;
constexpr int DuplicateKey = 3022;
constexpr int General = 3000;
constexpr int TooManyTasks = 32103;
} // namespace err
