#pragma once

#include <memory>
#include <string>

class QApplication;

namespace toolkit {

// The exit status of a program that found no display for its window.
inline constexpr int kNoDisplay = 1;

// Creates Qt's application object. Where Qt finds no display (or no
// platform of its own to show windows on), it would abort the program: the
// program then says so in one line on the error output, after its name, and
// ends with kNoDisplay. Qt's other messages meanwhile go out once it has
// started.
std::unique_ptr<QApplication> startQtApplication(int& argc, char** argv,
                                                 const std::string& program);

}  // namespace toolkit
